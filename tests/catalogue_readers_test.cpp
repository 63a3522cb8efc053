// The readers of the game's text files.
#include "TestSupport.h"
#include "TextsOf.h"

#include "catalogue/Readers.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"

using namespace catalogue;
using Lines = std::vector<std::string>;

namespace {
const std::string Bom = "\xEF\xBB\xBF";
// The readers return text in the ANSI code page while the literals here are UTF-8, so expected
// texts pass through the same conversion.
std::string Ansi(const char* utf8) {
    return platform::Utf8ToAnsi(utf8);
}
} // namespace

TEST(text_lines, line_ends_and_nul) {
    // CR, LF and CR LF each end one line, but LF CR ends two, which gives the empty line in
    // "a\n\rb". An end at the very end of the text opens no further line. A NUL ends the whole
    // text: "ab" before it is kept, but nothing is added when it stands at the start of a line.
    // Strings holding a NUL are built with their length, as the literal alone would be cut there.
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\rb\rc\n", {"a", "b", "c"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {std::string("x\ny\nab\0cd\nz", 11), {"x", "y", "ab"}},
        {std::string("x\n\0y", 4), {"x"}},
        // Past the first MiB, which is searched for a NUL in one go.
        {"x\n" + std::string(1100000, 'y') + std::string("\0z\n", 3),
         {"x", std::string(1100000, 'y')}},
        {std::string(1100000, 'y') + "\rz\r", {std::string(1100000, 'y'), "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, shared_test::TextsOf(SplitTextLines(c.bytes)))
            << testing::PrintToString(c.bytes);
}

TEST(text_lines, missing_file_fails_to_open) {
    EXPECT_THROW_MSG(ReadTextLines("/nonexistent/item_kinds1.txt"), platform::EFOpenError,
                     "Cannot open file \"/nonexistent/item_kinds1.txt\". " +
                         platform::SystemErrorText(platform::SystemError::NoSuchFolder));
}

TEST(identifier_entries, item_and_modifier_selection) {
    // An entry runs up to and including the first space. "itm_x" has none and gives an empty entry
    // that still takes a position, while "Itm_cup" differs in case and "abc" in its start, so they
    // give nothing.
    EXPECT_EQ((Lines{"itm_lamp ", "", "itm_cup "}),
              SelectIdentifierEntries(
                  {"  itm_lamp lamp 0", "itm_x", "Itm_cup cup", "abc", "itm_cup 3"}, true));
    // Modifiers need no prefix, only more than three characters: "abc" is skipped, but "word"
    // counts and, having no space, gives "".
    EXPECT_EQ((Lines{"plain ", ""}), SelectIdentifierEntries({"plain 1", "abc", "word"}, false));
    // A tab does not end an entry; a short line is skipped after trimming.
    EXPECT_EQ((Lines{"itm_a\tb "}), SelectIdentifierEntries({"itm_a\tb c", " \titm"}, true));
}

TEST(name_table, decoding_and_the_leading_question_mark) {
    // The bound is the length in ANSI bytes before a leading "?" is removed. The byte order mark
    // counts as one such byte, so Bom + "k|A\r\n" has the bound 6 and a text of 5. A Chinese
    // character takes two bytes, which gives 5 for "k|名\r". One malformed or four-byte sequence
    // empties the whole table, including the good text before it.
    struct Case {
        std::string bytes, text;
        int64_t bound;
    } cases[] = {
        {Bom + "k|A\r\n", "k|A\r\n", 6},
        {"?k\r", "k\r", 3},
        {"k|\xE5\x90\x8D\r", Ansi("k|名\r"), 5},
        {"abcdefghijk\nlmnopqrstuv\xE5\x90\x8Dwxyz", Ansi("abcdefghijk\nlmnopqrstuv名wxyz"), 29},
        {"\xFF", "", 0},
        {"a\xE5\x90", "", 0},               // cut inside a character
        {"a\xC3(b", "", 0},                 // broken continuation
        {"k|\xF0\x9F\x98\x80\r\nx", "", 0}, // a four-byte character
        {"", "", 0},
        {"\xE0\xB8\x81", "", 1}, // not in the code page: "?", then removed
    };
    for (const auto& c : cases) {
        auto table = DecodeNameTable(c.bytes);
        EXPECT_EQ(c.text, table.Text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.bound, table.Bound) << testing::PrintToString(c.bytes);
    }
}

TEST(name_scans, item_and_modifier_lines) {
    // The item scan keeps a line and passes over the next; "\nab" is too short to count, so k3 is
    // the one passed over and k4 is kept. The modifier scan keeps short lines too, but without a
    // byte order mark, a "?" or a double-byte character its bound falls short of the last line,
    // and k3 is lost. A NUL cuts only its own line here, not the rest of the table.
    struct Case {
        std::string bytes;
        Lines items, modifiers;
    } cases[] = {
        {Bom + "k1|A\r\nk2|B\r\nk3|C\r\n", {"k1|A", "\nk3|C"}, {"k1|A", "\nk2|B", "\nk3|C"}},
        {"k1|A\r\nk2|B\r\nk3|C\r\n", {"k1|A", "\nk3|C"}, {"k1|A", "\nk2|B"}},
        {Bom + "k1|A\r\nab\r\nk3|C\r\nk4|D\r\n",
         {"k1|A", "\nk4|D"},
         {"k1|A", "\nab", "\nk3|C", "\nk4|D"}},
        {"?k1|A\r\nk2|B\r\n", {"k1|A"}, {"k1|A", "\nk2|B"}},
        {"k1|A\nk2|B\n", {}, {}},                   // LF alone ends nothing
        {Bom + "k1|A\r\nk2|B", {"k1|A"}, {"k1|A"}}, // a last line no CR ends
        {"x", {}, {}},
        {Bom + std::string("k1|A\0junk\r\nk2\r\n", 15), {"k1|A"}, {"k1|A", "\nk2"}},
        // Chinese text: every double-byte character lifts the bound, so the end is reached.
        {"k|名\r\njj|字\r\nk3|C\r\n",
         {Ansi("k|名"), "\nk3|C"},
         {Ansi("k|名"), Ansi("\njj|字"), "\nk3|C"}},
    };
    for (const auto& c : cases) {
        auto table = DecodeNameTable(c.bytes);
        EXPECT_EQ(c.items, shared_test::TextsOf(ScanItemNameLines(table)))
            << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.modifiers, shared_test::TextsOf(ScanModifierNameLines(table)))
            << testing::PrintToString(c.bytes);
    }
}

TEST(name_scan, yields_at_least_once_a_block_of_characters) {
    // The window stays painted through a large table's scan, without a yield per character.
    std::string bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "itm_" + std::to_string(i) + "|name\r\nitm_" + std::to_string(i) + "_pl|names\r\n";
    const catalogue::NameTableText table = catalogue::DecodeNameTable(bytes);
    // Made after the decoding, so that only the scan's own yields are counted.
    testing_support::YieldCounter yields;
    // Of the 4000 lines, the 2000 plural ones are passed over.
    EXPECT_EQ(2000u, catalogue::ScanItemNameLines(table).size());
    EXPECT_GE(yields.Count, static_cast<int>(table.Text.size()) / 6 / catalogue::NameScanBlock);
    EXPECT_LT(yields.Count, static_cast<int>(table.Text.size()) / 16) << "not one a character";
}
