// Sweeps of bad input through the readers: none may crash or hang, each gives its result or error.
#include "PlainAnchorSearch.h"
#include "TestSupport.h"

#include "catalogue/Readers.h"
#include "demo/DemoGame.h"
#include "platform/Errors.h"
#include "savefile/SaveImage.h"

#include <random>

using namespace savefile;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// What loading a file of these bytes must do: fail short files, find the first occurrence, and
// yield a block only from offset 856 on.
void CheckLoad(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes);
    platform::TMemoryStream image;
    InventoryBlock block{};
    // Too short to search at all: the error's text is checked too, and there is no anchor to go on
    // with.
    if (bytes.size() < 24) {
        EXPECT_THROW_MSG(FindInventoryAnchor(path, image), platform::EReadError,
                         "Stream read error");
        return;
    }
    const int32_t anchor = FindInventoryAnchor(path, image);
    // The plain search serves as the reference for the reader's result. A mismatch leaves only
    // this call, so the caller's sweep goes on with its next file.
    ASSERT_EQ(PlainAnchorSearch(bytes.data(), static_cast<int32_t>(bytes.size())), anchor)
        << bytes.size() << " bytes";
    if (anchor < AnchorLead) {
        EXPECT_THROW(ReadInventoryBlock(image, anchor, block), platform::EReadError);
    } else {
        ReadInventoryBlock(image, anchor, block);
        // The block starts AnchorLead bytes before the anchor: with the 856 named above, an anchor
        // at 900 puts its first byte at offset 44.
        EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + (anchor - AnchorLead)));
    }
}

} // namespace

TEST(bad_input, save_files_of_every_length_up_to_1000_bytes) {
    TempDir dir;
    // A fixed seed makes each run produce the same bytes, so a failure can be repeated.
    std::mt19937 random(5);
    for (size_t size = 0; size <= 1000; ++size) {
        std::vector<uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random() % 3); // a small alphabet makes early matches common
        CheckLoad(dir / "s.sav", bytes);
    }
}

TEST(bad_input, random_garbage_saves) {
    TempDir dir;
    std::mt19937 random(6);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 19999, so the short-file case can come up here as well.
        std::vector<uint8_t> bytes(random() % 20000);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        CheckLoad(dir / "s.sav", bytes);
    }
}

TEST(bad_input, name_table_cut_at_every_length) {
    std::string table = "\xEF\xBB\xBF";
    for (const auto& item : demo::DemoItems())
        table += std::string(item.Id) + "|" + item.Name + "\r\n";
    // Includes the empty text and, at table.size(), the whole table.
    for (size_t cut = 0; cut <= table.size(); ++cut) {
        const auto text = catalogue::DecodeNameTable(std::string_view(table).substr(0, cut));
        // UTF-8 continuation bytes have the form 10xxxxxx, so a cut just before one splits a
        // character: for C3 A9, A9 & C0 is 80. The whole table has no next byte to look at, hence
        // the size check.
        const bool insideCharacter =
            cut < table.size() && (static_cast<uint8_t>(table[cut]) & 0xC0) == 0x80;
        // A split character empties the whole text, not just its end. Cuts at 1 and 2 land here
        // too, inside the byte order mark.
        if (insideCharacter) {
            EXPECT_EQ("", text.Text) << "cut at " << cut;
        } else if (cut > 3) {
            // Cuts at 0 and 3 are left out, as they leave nothing after the mark.
            EXPECT_NE("", text.Text) << "cut at " << cut;
        }
        // The results are dropped: these calls only have to return without throwing.
        catalogue::ScanItemNameLines(text);
        catalogue::ScanModifierNameLines(text);
    }
}

TEST(bad_input, identifier_lists_with_nuls_and_no_line_ends) {
    std::mt19937 random(8);
    // An array of characters, not a string, so std::size counts the NUL as one of the choices.
    const char alphabet[] = {'i', 't', 'm', ' ', '\r', '\n', '\0', 'x', '\t'};
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        for (size_t i = 0, n = random() % 200; i < n; ++i)
            bytes += alphabet[random() % std::size(alphabet)];
        const auto lines = catalogue::SplitTextLines(bytes);
        std::string joined;
        for (const auto& line : lines)
            joined += line;
        std::string expected;
        // What must survive is the text before the first NUL without its line ends: "it\r\nm", a
        // NUL and "x" give "itm". Without a NUL, find returns npos and substr keeps everything.
        for (char c : bytes.substr(0, bytes.find('\0')))
            if (c != '\r' && c != '\n')
                expected += c;
        EXPECT_EQ(expected, joined);
        const auto entries = catalogue::SelectIdentifierEntries(lines, true);
        // Selecting may drop lines but must not make more entries than there were lines.
        EXPECT_LE(entries.size(), lines.size());
    }
}
