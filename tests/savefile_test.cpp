// The save image: slots, the anchor search, the block, the compare with the file.
#include "PlainAnchorSearch.h"
#include "TestSupport.h"

#include "platform/Errors.h"
#include "platform/Yield.h"
#include "savefile/AnchorSearch.h"
#include "savefile/PlayerRecord.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"

#include <random>

using namespace savefile;
using platform::EReadError;
using platform::TMemoryStream;
using testing_support::Hex;
using testing_support::MakeSave;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::YieldCounter;

// Pins down, byte by byte, how the inventory in a save file is found, read, changed and written
// back. The anchor search loads a file into a memory stream and returns the first offset at which
// the three bytes standing 24 before the end occur; the 768-byte block of 96 slots starts 856
// bytes before that offset. The block is copied out, decoded to texts or values, encoded and
// copied back, so each stage relies on the offset and layout of the one before it. Most tests
// build their bytes by hand or with MakeSave; two use real saves and are skipped without game
// data.
TEST(slot_codec, decode_and_encode_each_slot_pattern) {
    // The first two bytes are the item, low byte first: 34 12 is 0x1234, or 4660. FF FF reads as
    // 0, and a high byte of FF after another low byte is dropped, so 05 FF gives 5. The last byte
    // is the modifier. Encoding from texts clears bytes 2 to 6, except that item 0 puts FF in the
    // first four.
    struct Row {
        const char *load, *item, *modifier, *written;
    } rows[] = {
        {"FF FF FF FF 00 00 00 00", "0", "0", "FF FF FF FF 00 00 00 00"},
        {"FF FF 12 34 56 78 9A 05", "0", "5", "FF FF FF FF 00 00 00 05"},
        {"00 00 00 00 00 00 00 00", "0", "0", "FF FF FF FF 00 00 00 00"},
        {"05 FF 00 00 00 00 00 07", "5", "7", "05 00 00 00 00 00 00 07"},
        {"FF 05 00 00 00 00 00 00", "1535", "0", "FF 05 00 00 00 00 00 00"},
        {"34 12 AA BB CC DD EE C8", "4660", "200", "34 12 00 00 00 00 00 C8"},
        {"FF FE 01 02 03 04 05 FF", "65279", "255", "FF FE 00 00 00 00 00 FF"},
    };
    // Every row in every slot position: the rows cycle through the block.
    InventoryBlock block{};
    // Seven rows fill 96 slots, so slot 8 starts again with the first row. Neighbouring slots
    // differ, which would expose a codec that reads or writes at the wrong multiple of 8.
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        auto bytes = Hex(rows[slot % std::size(rows)].load);
        std::copy(bytes.begin(), bytes.end(),
                  block.begin() + static_cast<std::ptrdiff_t>(slot * SlotSize));
    }
    SlotNumberTexts items, modifiers;
    DecodeInventoryBlock(block, items, modifiers);
    // Encoding goes into the block that was just decoded, so leftovers such as 12 34 56 78 9A must
    // really be overwritten. A fresh zeroed block would not show whether they are.
    EncodeInventoryBlock(items, modifiers, block);
    // The texts are indexed from 1 and the block from 0, hence k - 1 for both the row and the byte
    // offset: slot 3 starts at byte 16.
    for (int k = 1; k <= SlotCount; ++k) {
        const Row& row = rows[static_cast<size_t>(k - 1) % std::size(rows)];
        EXPECT_EQ(row.item, items[k]) << "slot " << k;
        EXPECT_EQ(row.modifier, modifiers[k]) << "slot " << k;
        auto expected = Hex(row.written);
        EXPECT_TRUE(
            std::equal(expected.begin(), expected.end(), block.begin() + (k - 1) * SlotSize))
            << "slot " << k << " written as " << row.written << " expected";
    }
}

// EncodeChangedSlots gets the values as loaded and as edited, and touches only what differs. A new
// modifier replaces byte 7 alone. A new item writes bytes 0 and 1, clears 2 to 6 and keeps the
// modifier. An item that becomes 0 gives the empty pattern, but a slot whose item already read as
// 0 keeps its bytes and changes at most its modifier.
TEST(slot_codec, a_save_writes_back_what_the_player_did_not_change) {
    // Each slot as loaded, then as written after each thing the player may do to it: nothing,
    // modifier 9 alone, item 300 (with the modifier as loaded), emptied (item 0, modifier 0).
    // Bytes 4 and 5 of a real save hold an amount or hit points.
    struct Row {
        const char *load, *modifierOnly, *otherItem, *emptied;
    } rows[] = {
        {"79 00 00 00 1F 00 00 00", "79 00 00 00 1F 00 00 09", "2C 01 00 00 00 00 00 00",
         "FF FF FF FF 00 00 00 00"}, // food with 31 servings
        {"90 00 00 00 7D 00 00 20", "90 00 00 00 7D 00 00 09", "2C 01 00 00 00 00 00 20",
         "FF FF FF FF 00 00 00 00"}, // a horse with 125 hit points
        {"FF FF FF FF 1C 01 00 05", "FF FF FF FF 1C 01 00 09", "2C 01 00 00 00 00 00 05",
         "FF FF FF FF 1C 01 00 00"}, // empty, with the game's leftovers: the item stays 0
        {"FF FF 12 34 56 78 9A 05", "FF FF 12 34 56 78 9A 09", "2C 01 00 00 00 00 00 05",
         "FF FF 12 34 56 78 9A 00"},
        {"00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 09", "2C 01 00 00 00 00 00 00",
         "00 00 00 00 00 00 00 00"}, // item 0, modifier 0 already: emptying changes nothing
        {"05 FF 00 00 00 00 00 07", "05 FF 00 00 00 00 00 09", "2C 01 00 00 00 00 00 07",
         "FF FF FF FF 00 00 00 00"},
        {"34 12 AA BB CC DD EE C8", "34 12 AA BB CC DD EE 09", "2C 01 00 00 00 00 00 C8",
         "FF FF FF FF 00 00 00 00"},
        {"FF FE 01 02 03 04 05 FF", "FF FE 01 02 03 04 05 09", "2C 01 00 00 00 00 00 FF",
         "FF FF FF FF 00 00 00 00"},
    };
    InventoryBlock loaded{};
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        auto bytes = Hex(rows[slot % std::size(rows)].load);
        std::copy(bytes.begin(), bytes.end(),
                  loaded.begin() + static_cast<std::ptrdiff_t>(slot * SlotSize));
    }
    // This is the baseline for every edit below. It must come from the untouched block, because
    // the encoder decides what to rewrite by comparing against it.
    const SlotValues loadedValues = DecodeSlotValues(loaded);

    using Edit = void (*)(SlotValue & value);
    // Each edit is paired, through a pointer to member, with the column of Row that holds its
    // expected bytes. For "nothing" that is the load column itself: even odd forms such as 05 FF
    // must survive unnormalised.
    const struct {
        const char* name;
        Edit edit;
        const char* Row::*written;
    } edits[] = {
        {"nothing", [](SlotValue&) {}, &Row::load},
        {"modifier only", [](SlotValue& v) { v.Modifier = 9; }, &Row::modifierOnly},
        {"another item",
         [](SlotValue& v) {
             // 300 is 0x012C, so the expected bytes start with 2C 01. The amount belongs to the
             // old item and is reset with it, in line with the zeros expected in bytes 4 and 5.
             v.Item = 300;
             v.Amount = 0;
         },
         &Row::otherItem},
        {"emptied", [](SlotValue& v) { v = {}; }, &Row::emptied},
    };
    for (const auto& e : edits) {
        // Values and block both start again from the loaded state, so one edit cannot leak into
        // the next and the block always matches the baseline handed to the encoder.
        SlotValues values = loadedValues;
        for (SlotValue& value : values)
            e.edit(value);
        InventoryBlock block = loaded;
        EncodeChangedSlots(loadedValues, values, block);
        for (int k = 1; k <= SlotCount; ++k) {
            const Row& row = rows[static_cast<size_t>(k - 1) % std::size(rows)];
            const auto expected = Hex(row.*e.written);
            EXPECT_TRUE(
                std::equal(expected.begin(), expected.end(), block.begin() + (k - 1) * SlotSize))
                << e.name << ": slot " << k << " loaded as " << row.load << ", expected "
                << row.*e.written;
        }
        // What the window shows of a slot reads back as it was given.
        const SlotValues again = DecodeSlotValues(block);
        // Only item and modifier are compared here, not the amount. The check also covers slots
        // left in an unusual form: 05 FF with a new modifier 9 must still read as item 5, modifier
        // 9.
        for (int k = 1; k <= SlotCount; ++k) {
            const SlotValue& given = values[static_cast<size_t>(k - 1)];
            EXPECT_EQ(given.Item, again[static_cast<size_t>(k - 1)].Item) << e.name << ": " << k;
            EXPECT_EQ(given.Modifier, again[static_cast<size_t>(k - 1)].Modifier)
                << e.name << ": " << k;
        }
    }
    // The same items and modifiers as the text codec reads them.
    InventoryBlock working = loaded;
    // The two decoders have to agree on every pattern, or the same slot would show different
    // numbers depending on which of them read it.
    SlotNumberTexts items, modifiers;
    DecodeInventoryBlock(working, items, modifiers);
    for (int k = 1; k <= SlotCount; ++k) {
        EXPECT_EQ(items[k], std::to_string(loadedValues[static_cast<size_t>(k - 1)].Item));
        EXPECT_EQ(modifiers[k], std::to_string(loadedValues[static_cast<size_t>(k - 1)].Modifier));
    }
}

// Values too large for their field are cut rather than refused: the item keeps 16 bits, the
// modifier 8. Modifier 300 is 0x12C and is written as 2C. The test for an empty slot comes after
// the cut, so 65536 becomes 0 and gets the FF pattern, while 65537 becomes item 1.
TEST(slot_codec, encode_keeps_low_bits_and_marks_zero_as_empty) {
    struct Case {
        const char *item, *modifier, *written;
    } cases[] = {
        {"0", "3", "FF FF FF FF 00 00 00 03"},     {"255", "0", "FF 00 00 00 00 00 00 00"},
        {"1", "256", "01 00 00 00 00 00 00 00"},   {"1", "300", "01 00 00 00 00 00 00 2C"},
        {"65536", "0", "FF FF FF FF 00 00 00 00"}, {"65537", "1", "01 00 00 00 00 00 00 01"},
    };
    for (const auto& c : cases) {
        InventoryBlock block{};
        SlotNumberTexts items, modifiers;
        // All 96 slots need a number before encoding, since a text that is no number throws. Only
        // slot 1 then carries the case under test.
        for (int k = 1; k <= SlotCount; ++k)
            items[k] = modifiers[k] = "1";
        items[1] = c.item;
        modifiers[1] = c.modifier;
        EncodeInventoryBlock(items, modifiers, block);
        auto expected = Hex(c.written);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin()))
            << c.item << "/" << c.modifier;
    }
    // 255 written as FF 00 reads back as 255.
    InventoryBlock block{};
    // The second byte stays 0, so the slot reads FF 00. A single FF in the low byte is an ordinary
    // value; it takes FF in both bytes to mean empty.
    block[0] = 0xFF;
    SlotNumberTexts items, modifiers;
    DecodeInventoryBlock(block, items, modifiers);
    EXPECT_EQ("255", items[1]);
}

// The order matters: decoding fills the texts that encoding needs, and the count taken between the
// two calls separates the yields of one from those of the other.
TEST(slot_codec, decode_yields_once_per_slot_and_encode_never) {
    InventoryBlock block{};
    SlotNumberTexts items, modifiers;
    YieldCounter yields;
    DecodeInventoryBlock(block, items, modifiers);
    EXPECT_GE(yields.Count, 96) << "at least once a slot";
    const int decoded = yields.Count;
    EncodeInventoryBlock(items, modifiers, block);
    EXPECT_EQ(decoded, yields.Count) << "encoding is a step of the save, which yields itself";
}

// Encoding depends on texts that have been decoded or filled in beforehand. A caller that skips
// this gets a conversion error instead of a block of made-up zeros.
TEST(slot_codec, encode_rejects_a_text_that_is_no_number) {
    InventoryBlock block{};
    SlotNumberTexts items, modifiers; // empty before any decode
    EXPECT_THROW_MSG(EncodeInventoryBlock(items, modifiers, block), platform::EConvertError,
                     "'' is not a valid integer value");
}

class anchor : public ::testing::Test {
  protected:
    TempDir Dir;
    TMemoryStream Image;
    // Every call writes the same s.sav, so a later Put replaces the file of an earlier one. Tests
    // that loop over sizes rely on this and must search before the next Put.
    std::string Put(const std::vector<uint8_t>& bytes) {
        std::string path = Dir / "s.sav";
        WriteBytes(path, bytes);
        return path;
    }
};

// The pattern is taken from 24 bytes before the end, so 23 bytes are one too few. The image has
// already been filled when the error is thrown, so a caller that catches it no longer has the
// previous image.
TEST_F(anchor, short_files_fail_with_read_error) {
    for (size_t size : {0u, 23u}) {
        EXPECT_THROW_MSG(FindInventoryAnchor(Put(std::vector<uint8_t>(size, 1)), Image), EReadError,
                         "Stream read error");
        EXPECT_EQ(int64_t(size), Image.Size()) << "the image holds the short file";
    }
}

// Finding an anchor does not mean that there is a block. With 879 bytes the anchor is at 855, and
// the block would start at 855 - 856 = -1. The read must then throw before it changes the caller's
// block, which the 0xAB filling checks.
TEST_F(anchor, files_below_880_bytes_give_no_block) {
    for (size_t size : {24u, 25u, 26u, 879u}) {
        auto bytes = MakeSave(size, size - 24);
        int32_t offset = FindInventoryAnchor(Put(bytes), Image);
        EXPECT_EQ(int32_t(size - 24), offset);
        InventoryBlock block;
        block.fill(0xAB);
        EXPECT_THROW_MSG(ReadInventoryBlock(Image, offset, block), EReadError, "Stream read error");
        EXPECT_EQ(0xAB, block[0]) << "the working copy keeps its content";
    }
}

TEST_F(anchor, first_occurrence_wins) {
    // blockStart is the anchor less 856: 856 gives 0, the smallest anchor with a full block, and
    // 1000 gives 144. The -1 marks a case where the anchor is found but reading the block must
    // fail.
    struct Case {
        size_t size, at;
        int32_t blockStart;
    } cases[] = {{880, 856, 0}, {5000, 1000, 144}, {5000, 0, -1}};
    for (const auto& c : cases) {
        auto bytes = MakeSave(c.size, c.at);
        int32_t offset = FindInventoryAnchor(Put(bytes), Image);
        EXPECT_EQ(int32_t(c.at), offset);
        InventoryBlock block{};
        if (c.blockStart < 0) {
            EXPECT_THROW(ReadInventoryBlock(Image, offset, block), EReadError);
            continue;
        }
        ReadInventoryBlock(Image, offset, block);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + c.blockStart));
    }
}

// Both the pattern and the run consist of 07, so offsets 2000, 2001 and 2002 all match. The search
// must report the start of the run, not a later match inside it.
TEST_F(anchor, pattern_inside_a_run_of_equal_bytes) {
    auto bytes = MakeSave(5000, 4976);
    std::fill(bytes.begin() + 2000, bytes.begin() + 2005, 0x07);
    std::fill(bytes.begin() + 4976, bytes.begin() + 4979, 0x07);
    EXPECT_EQ(2000, FindInventoryAnchor(Put(bytes), Image));
}

// A missing file, a folder and a device all return 0 without an exception, and the old image stays
// in place. The result 0 can also be a real match at offset 0; in both cases the block read
// throws, because 0 is below 856.
TEST_F(anchor, no_file_gives_zero_and_leaves_the_image) {
    Image.Assign({9, 9});
    std::filesystem::create_directory(Dir / "folder.sav");
    for (const std::string& path :
         {Dir / "missing.sav", Dir / "folder.sav", std::string("/dev/zero")}) {
        EXPECT_EQ(0, FindInventoryAnchor(path, Image));
        EXPECT_EQ(2, Image.Size());
        InventoryBlock block{};
        EXPECT_THROW(ReadInventoryBlock(Image, 0, block), EReadError);
    }
}

// Unlike a missing file, a path the system refuses as too long is reported as an open error. One
// case has a single name of over 300 characters, the other a path of over 5000; the message must
// carry the full path and the system's text.
TEST_F(anchor, a_path_too_long_for_the_system_fails_to_open) {
    Image.Assign({9, 9});
    for (const std::string& path : {Dir / (std::string(300, 'n') + ".sav"),
                                    Dir.Folder() + std::string(5000, 'p') + "/sg00.sav"})
        EXPECT_THROW_MSG(FindInventoryAnchor(path, Image), platform::EFOpenError,
                         "Cannot open file \"" + path + "\". " +
                             platform::SystemErrorText(platform::SystemError::NameTooLong));
    EXPECT_EQ(2, Image.Size()) << "the image stays as it was";
}

// The optional third argument receives the identity of the file that was read, so a caller can
// later tell whether the path still leads to the same content. The rewrite is one byte longer,
// which must change the identity.
TEST_F(anchor, the_file_read_is_identified) {
    const std::string path = Put(MakeSave(4000, 2000));
    platform::FileIdentity identity;
    FindInventoryAnchor(path, Image, &identity);
    EXPECT_EQ(identity, platform::IdentityOfFile(path));
    WriteBytes(path, MakeSave(4001, 2000));
    EXPECT_NE(identity, platform::IdentityOfFile(path));
}

class anchor_search_path : public ::testing::TestWithParam<ScanPath> {};

// Runs once for each scan path, and a path this machine lacks is skipped rather than passed. Each
// must return the same offset as a plain search, since callers cannot tell which path served them.
TEST_P(anchor_search_path, equals_the_per_offset_scan) {
    const ScanPath path = GetParam();
    if (!HasScanPath(path))
        GTEST_SKIP() << "no " << ScanPathName(path)
                     << " on this processor or in this build: its path cannot run here";
    {
        // One match at each offset of an image of each length: at both ends, and across every
        // vector's end for each width.
        for (int32_t size = 24; size <= 200; ++size) {
            for (int32_t at = 0; at <= size - 24; ++at) {
                // A match at size - 26 or size - 25 would share bytes with the pattern at size -
                // 24, and writing both would spoil one of them. For size 200 that skips 174 and
                // 175, while 173 still fits because it ends at 175.
                if (at > size - 27 && at != size - 24)
                    continue; // it would overlap the pattern's own place
                std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x07);
                for (int32_t place : {at, size - 24})
                    for (int k = 0; k < 3; ++k)
                        bytes[static_cast<size_t>(place + k)] = static_cast<uint8_t>(1 + k);
                ASSERT_EQ(at, FindAnchorPatternOn(path, bytes.data(), size))
                    << "size " << size << " match at " << at;
            }
        }
        // Few byte values: many partial matches, patterns with equal bytes.
        std::mt19937 random(42);
        // The fixed seed repeats the same 3000 images on every run, so a failing round can be
        // reproduced. Sizes run from 24 to 423. With an alphabet of one value all bytes are equal
        // and the answer is 0; with up to four, first and second bytes often match where the third
        // does not.
        for (int round = 0; round < 3000; ++round) {
            const int32_t size = 24 + static_cast<int32_t>(random() % 400);
            const int alphabet = 1 + static_cast<int>(random() % 4);
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random() % static_cast<unsigned>(alphabet));
            ASSERT_EQ(PlainAnchorSearch(bytes.data(), size),
                      FindAnchorPatternOn(path, bytes.data(), size))
                << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(anchor_search, anchor_search_path, ::testing::ValuesIn(ScanPaths),
                         [](const ::testing::TestParamInfo<ScanPath>& param) {
                             std::string name = ScanPathName(param.param);
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a parameterised test, so hyphens have to go. Two path names that
                             // differ only in hyphens would collide here.
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// The yield counter runs on across both copies, so the second bound is 768 + 768 = 1536.
TEST(block_copy, read_and_write_touch_only_the_block_and_yield_per_byte) {
    auto bytes = MakeSave(4000, 2000);
    TMemoryStream image;
    // The stream gets its own copy, which leaves the original bytes available as the reference for
    // everything outside the block.
    image.Assign(std::vector<uint8_t>(bytes));
    InventoryBlock block{};
    YieldCounter yields;
    ReadInventoryBlock(image, 2000, block);
    EXPECT_GE(yields.Count, 768) << "at least once a byte";
    block.fill(0x5A);
    WriteInventoryBlock(image, 2000, block);
    EXPECT_GE(yields.Count, 1536) << "at least once a byte";
    ASSERT_EQ(bytes.size(), size_t(image.Size()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The block covers offsets 1144 to 1911 here: 2000 - 856 is the first, and 768 bytes
        // follow. A copy shifted by one byte would fail at one of its edges.
        bool inBlock = i >= 2000 - 856 && i < 2000 - 856 + 768;
        ASSERT_EQ(inBlock ? 0x5A : bytes[i], image.Buffer()[i]) << i;
    }
}

// Bytes inside the block are deliberately not compared. The text codec normalises them even
// without edits: 05 FF comes back as 05 00, and an all-zero slot as the FF pattern.
TEST(real_saves, load_and_save_without_edits_changes_nothing_outside_the_block) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    TempDir dir;
    for (const char* name : {"sg00.sav", "sg01.sav", "sg02.sav", "sg03.sav"}) {
        auto original =
            testing_support::ReadBytes(testing_support::GameData("Savegames/Base/") + name);
        const std::string path = dir / name;
        WriteBytes(path, original);
        TMemoryStream image;
        int32_t anchorOffset = FindInventoryAnchor(path, image);
        // Stops here if the anchor leaves no room for a block. The subtraction below would
        // otherwise go negative and turn into a huge unsigned start.
        ASSERT_GE(anchorOffset, AnchorLead) << name;
        InventoryBlock block{};
        SlotNumberTexts items, modifiers;
        ReadInventoryBlock(image, anchorOffset, block);
        DecodeInventoryBlock(block, items, modifiers);
        EncodeInventoryBlock(items, modifiers, block);
        WriteInventoryBlock(image, anchorOffset, block);
        SaveImageToFile(image, path);

        auto saved = testing_support::ReadBytes(path);
        ASSERT_EQ(original.size(), saved.size()) << name;
        const size_t start = size_t(anchorOffset - AnchorLead);
        for (size_t i = 0; i < saved.size(); ++i) {
            if (i < start || i >= start + InventoryBlockSize) {
                ASSERT_EQ(original[i], saved[i]) << name << " byte " << i;
            }
        }
        // Saving over an existing file must leave its former content beside it under .bak, byte
        // for byte.
        EXPECT_EQ(original, testing_support::ReadBytes(path + ".bak")) << "backup of " << name;
        int nonEmpty = 0;
        // Guards against a hollow pass: an anchor in the wrong place could give a block of empty
        // slots that still survives the round trip.
        for (int k = 1; k <= SlotCount; ++k)
            nonEmpty += items[k] != "0";
        EXPECT_GT(nonEmpty, 0) << name << " has items";
    }
}

TEST(player_record, the_backpack_the_game_shows_is_read_from_inventory_management) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    const std::pair<const char*, int> saves[] = {
        {"sg00.sav", 36}, {"sg01.sav", 36}, {"sg02.sav", 42}, {"sg03.sav", 90}};
    for (const auto& [name, capacity] : saves) {
        TMemoryStream image;
        const int32_t anchor = FindInventoryAnchor(
            testing_support::GameData(std::string("Savegames/Base/") + name), image);
        EXPECT_EQ(capacity, BackpackCapacity(image, anchor)) << name;
    }
}

TEST(player_record, no_capacity_where_the_record_does_not_read_as_expected) {
    // A record of Inventory Management 10 that gives 90, the most; then the same with one of the
    // 16 notes not empty (its text would move the skills), and a block with no room for a record.
    TMemoryStream image;
    std::vector<uint8_t> bytes(4096, 0);
    const int32_t anchor = 2000;
    // The record starts 320 bytes before the block, here at 2000 - 856 - 320 = 824. The byte set
    // next, at 824 + 50 = 874, is the skill value that yields the capacity.
    const size_t record = static_cast<size_t>(anchor - AnchorLead - 320);
    bytes[record + 44 + 4 + 2] = 10;
    image.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(90, BackpackCapacity(image, anchor));
    // Fifteen steps of 13 bytes lead to the last of the 16 notes, at 824 + 68 + 195 = 1087. Using
    // the last one shows that all of them are checked, not just the first. The result must be no
    // value rather than a number read from a shifted place.
    bytes[record + 68 + 15 * 13] = 3;
    TMemoryStream noted;
    noted.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(std::nullopt, BackpackCapacity(noted, anchor));
    // The block would start at 100, less than the 320 bytes the record needs before it. The image
    // without the note is used, so only the lack of room can cause the refusal.
    EXPECT_EQ(std::nullopt, BackpackCapacity(image, AnchorLead + 100));
}

TEST(save_compare, a_file_is_as_loaded_only_byte_for_byte_with_the_block_as_loaded) {
    // Read again in chunks of a megabyte: the block lies across the boundary of the first two.
    constexpr size_t Chunk = 1u << 20, Size = 3 * Chunk + 77;
    constexpr int32_t Anchor = Chunk + 400;
    const std::vector<uint8_t> bytes = MakeSave(Size, Anchor);
    TMemoryStream image;
    image.Assign(std::vector<uint8_t>(bytes));
    InventoryBlock loaded{};
    ReadInventoryBlock(image, Anchor, loaded);
    // The block starts 456 bytes before the first megabyte ends and reaches 312 bytes into the
    // second. The two assertions that follow keep this true if the constants are changed.
    const size_t start = Anchor - AnchorLead, end = start + loaded.size();
    ASSERT_LT(start, Chunk);
    ASSERT_GT(end, Chunk);
    // A failed Save has written its edits into the image's block.
    InventoryBlock edited = loaded;
    // The first and last byte of the block change, so the image now differs from the loaded file
    // at both ends of it. The comparison must take the block from loaded and only the rest from
    // the image.
    for (size_t at : {size_t{0}, loaded.size() - 1})
        edited[at] ^= 0x5A;
    WriteInventoryBlock(image, Anchor, edited);

    TempDir dir;
    const std::string path = dir / "sg00.sav";
    const auto asLoaded = [&](const std::vector<uint8_t>& file) {
        WriteBytes(path, file);
        return IsFileAsLoaded(path, image, Anchor, loaded);
    };
    EXPECT_TRUE(asLoaded(bytes)) << "the file as it was loaded";
    // Covers both ends of the file, the bytes just inside and just outside each edge of the block,
    // and the two bytes at the chunk boundary. The last one lies in the final piece of 77 bytes,
    // which a loop over full chunks would miss.
    for (size_t at : {size_t{0}, start - 1, start, Chunk - 1, Chunk, end - 1, end, Size - 1}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 1;
        EXPECT_FALSE(asLoaded(changed)) << "a byte changed at " << at;
    }
    // This file equals the image in memory exactly, so a comparison with the image alone would
    // wrongly accept it.
    std::vector<uint8_t> withEdits = bytes;
    std::copy(edited.begin(), edited.end(), withEdits.begin() + static_cast<std::ptrdiff_t>(start));
    EXPECT_FALSE(asLoaded(withEdits)) << "the edits are not what was loaded";
    // One byte less, one more and an empty file. In the longer file every original byte still
    // matches, so only a check of the length or of the end of the file can reject it.
    for (size_t size : {Size - 1, Size + 1, size_t{0}}) {
        std::vector<uint8_t> resized = bytes;
        resized.resize(size, 7);
        EXPECT_FALSE(asLoaded(resized)) << "a file of " << size << " bytes";
    }
}

TEST(anchor_search, a_search_in_windows_finds_what_the_whole_search_finds_and_yields_between) {
    // Matches on each side of a window's edge, one across it, and none before the pattern's own
    // place; an image of three windows and a bit.
    constexpr int32_t Window = AnchorScanWindow, Size = 3 * Window + 1000;
    // A match at Window - 3 ends on the last byte of the first window, those at Window - 2 and
    // Window - 1 cross the edge, and Window starts the next one. Windows that did not overlap by
    // two bytes would miss the crossing ones.
    for (int32_t at :
         {Window - 3, Window - 2, Window - 1, Window, 2 * Window + 1, Size - AnchorTailDistance}) {
        const std::vector<uint8_t> bytes = MakeSave(Size, static_cast<size_t>(at));
        const int32_t whole = FindAnchorPattern(bytes.data(), Size);
        ASSERT_EQ(at, whole) << "the fixture's match";
        YieldCounter yields;
        EXPECT_EQ(whole, FindAnchorPatternYielding(bytes.data(), Size)) << "a match at " << at;
        // Whole windows before the match set the lower bound: a match at Window - 3 requires no
        // yield, one at 2 * Window + 1 requires two.
        EXPECT_GE(yields.Count, at / Window) << "a yield after each window searched in vain";
    }
}
