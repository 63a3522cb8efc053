// A slot's amount and hit points through the editor's actions, on the real module's items: what
// the field shows and takes, and the bytes Save writes for each edit.
#include "FakeWindow.h"
#include "TestSupport.h"

#include "editor/EditorActions.h"
#include "editor/Messages.h"
#include "platform/Ansi.h"
#include "savefile/SaveImage.h"

#include <functional>

using namespace editor;
using testing_support::Hex;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Writes the SlotSize bytes at `bytes` in the form the tests' literals have: two upper-case digits
// a byte, the high half first, so that 0x2A (2 and 10) becomes "2A". The caller must have that
// many bytes readable there; no length is passed.
std::string HexOf(const uint8_t* bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < savefile::SlotSize; ++i) {
        text += (i == 0 ? "" : " ");
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

// Positions in Base's item list and the game's modifier list; each is checked against its
// identifier before use.
constexpr int Grain = 119, Bread = 121, SmokedFish = 110, SteppeHorse = 144, Arrows = 151,
              Sword = 434, NordicShield = 492;
// A modifier's position is also the last byte of a slot's record: Thick, 25, is the 19 at the end
// of the rows below, LargeBag, 42, the 2A and Heavy, 18, the 12.
constexpr int Plain = 0, Cracked = 1, Battered = 5, Heavy = 18, Thick = 25, Stubborn = 32,
              LargeBag = 42;

// One run of the editor over a copy of a real save of Base whose first slots are set as given:
// loaded, edited by `steps`, saved; the save's block as written is kept.
class slot_amounts : public ::testing::Test {
  protected:
    TempDir Dir;
    // Declared after Dir, because its initialiser reads Dir and members are initialised in the
    // order of their declaration.
    std::string Save = Dir / "Savegames/Base/sg00.sav";
    EditorState State;
    FakeWindow Window;
    // Built by Load on State and Window, and declared after them, so that it is destroyed before
    // either.
    std::optional<EditorActions> Actions;
    // Where WriteSave found the inventory's anchor in the untouched copy. Slot 1's record starts
    // at Anchor - AnchorLead and slot n's (n - 1) * SlotSize further on; WriteSave and Saved both
    // count from here, so WriteSave has to run first.
    int32_t Anchor = 0;

    void SetUp() override {
        if (!testing_support::HasGameData())
            GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
        fs::create_directories(testing_support::NativePath(Dir / "Savegames/Base"));
    }

    // The real sg00 with slots 1, 2, ... holding these records.
    void WriteSave(const std::vector<std::string>& slots, const char* from = "sg00.sav") {
        // The real save is only read. The records go into `bytes` and from there into the copy in
        // the temporary folder.
        auto bytes = ReadBytes(testing_support::GameData(std::string("Savegames/Base/") + from));
        platform::TMemoryStream image;
        // FindInventoryAnchor is given the path, so the copy has to be on disk before the anchor
        // can be found; the second write then replaces it with the patched bytes.
        WriteBytes(Save, bytes);
        Anchor = savefile::FindInventoryAnchor(Save, image);
        // slots[0] is slot 1. Slots beyond the list keep what the real save holds, so an empty
        // list leaves the copy as it was.
        for (size_t k = 0; k < slots.size(); ++k) {
            const auto record = Hex(slots[k]);
            std::copy(record.begin(), record.end(),
                      bytes.begin() + Anchor - savefile::AnchorLead +
                          static_cast<std::ptrdiff_t>(k) * savefile::SlotSize);
        }
        WriteBytes(Save, bytes);
    }
    // A new run of the editor, each time.
    void Load() {
        // The old actions were built on State and Window, so they go before those two are replaced
        // under them.
        Actions.reset();
        Window = FakeWindow();
        State = EditorState();
        Actions.emplace(State, Window,
                        testing_support::Utf8(
                            testing_support::NativePath(testing_support::GameDataFolder()) / ""));
        Actions->FormCreate();
        // The answer waits in the window before Load runs, since Load takes the file's name from
        // there.
        Window.FileAnswers.push_back(Save);
        Actions->Run(&EditorActions::Load);
        // A failed ASSERT ends Load alone; the test that called it goes on.
        ASSERT_EQ(Lines{}, Window.Errors);
        const auto entry = [this](ListId list, int position) {
            return Window.ListOf(list).Get(position);
        };
        // rfind from position 0 can match only at the start of the entry, so 0 means that the
        // entry begins with the identifier. The space at its end keeps a longer identifier with
        // the same beginning from matching.
        for (const auto& [position, identifier] : {std::pair{Bread, "itm_bread "},
                                                   {Grain, "itm_grain "},
                                                   {Arrows, "itm_arrows "},
                                                   {NordicShield, "itm_nordic_shield "},
                                                   {SteppeHorse, "itm_steppe_horse "},
                                                   {Sword, "itm_sword_medieval_a "},
                                                   {SmokedFish, "itm_smoked_fish "}})
            ASSERT_EQ(0u, entry(ListId::Items, position).rfind(identifier, 0)) << identifier;
        for (const auto& [position, identifier] : {std::pair{Plain, "imod_plain "},
                                                   {Cracked, "imod_cracked "},
                                                   {Battered, "imod_battered "},
                                                   {Heavy, "imod_heavy "},
                                                   {Thick, "imod_thick "},
                                                   {Stubborn, "imod_stubborn "},
                                                   {LargeBag, "imod_large_bag "}})
            ASSERT_EQ(0u, entry(ListId::Modifiers, position).rfind(identifier, 0)) << identifier;
    }
    // Slots count from 1 and list positions from 0, so slot 1 is position 0. The selection is set
    // first because the action works on what the list then has selected.
    void Select(int slot) {
        Window.ListOf(ListId::Slots).Selected = slot - 1;
        Actions->Run(&EditorActions::SelectSlot);
    }
    // A pick in a list, as the user's click gives it.
    void Pick(ListId list, int position) {
        Window.ListOf(list).Selected = position;
        Actions->Run(&EditorActions::ShowPicked);
    }
    // Applies what the fields hold to the selected slot; a Pick before it only fills the fields.
    void Modify() { Actions->Run(&EditorActions::Modify); }
    // Saves, and gives the slot's 8 bytes in the file as written.
    std::vector<std::string> Saved(int slots) {
        // Can be used once after a Load: the messages must be exactly one SavedMessage, and Load
        // is what starts a new window with no messages.
        Actions->Run(&EditorActions::Save);
        EXPECT_EQ(Lines{SavedMessage}, Window.Messages) << testing::PrintToString(Window.Errors);
        // Read back from the disk rather than from State, at the anchor found before the edits, so
        // a block that moved in the file would fail the comparison too.
        const auto bytes = ReadBytes(Save);
        std::vector<std::string> written;
        for (int k = 0; k < slots; ++k)
            written.push_back(
                HexOf(bytes.data() + Anchor - savefile::AnchorLead + k * savefile::SlotSize));
        return written;
    }
};

// Five runs over the same rows: untouched, amount typed, item changed, modifier changed, emptied.
// Every run starts from the loaded records again, so no edit builds on the one before.
TEST_F(slot_amounts, save_writes_each_edit_as_the_game_keeps_it) {
    // Each slot as loaded, then each edit: the amount typed into the field, another item picked,
    // another modifier picked, Delete; and the eight bytes Save writes for each.
    struct Row {
        // Names the row in a failure, through SCOPED_TRACE.
        const char* what;
        // The item's position with the low byte first, then the amount or hit points likewise,
        // then the modifier in the last byte. "EC 01 00 00 9E 01 00 05" is item 0x1EC = 492, 0x19E
        // = 414 hit points, modifier 5.
        const char* loaded;
        // Either the number alone or the whole "12 / 30" as the field shows it.
        const char* typed;
        const char* afterTyping; // the field after Modify
        // A full stack is kept as 0 and not as its size: 50 typed for bread gives 00, while 7 for
        // grain gives 07. Hit points are written out even when full: 440 gives B8 01.
        const char* typedBytes;
        int item;
        // The new item comes full, whatever the old one held: bread at 18 turns into a full stack
        // of grain, 00. The modifier stays and counts for the new item's hit points: the shield in
        // place of the stubborn horse gets 0x1BD = 445, against 440 for a plain one.
        const char* itemBytes;
        int modifier;
        const char* afterModifier;
        // A stack keeps its count under the new modifier, bread its 18, and a full one stays 00
        // even where the maximum grows, as the arrows' does from 30 to 34. Hit points come out at
        // the new maximum: the shield at 420 of 440 becomes 384 under Cracked, 80 01.
        const char* modifierBytes;
    } rows[] = {
        {"bread, 18 of 50", "79 00 00 00 12 00 00 00", "50", "50 / 50", "79 00 00 00 00 00 00 00",
         Grain, "77 00 00 00 00 00 00 00", Thick, "18 / 50", "79 00 00 00 12 00 00 19"},
        {"grain, full", "77 00 00 00 00 00 00 00", "7", "7 / 50", "77 00 00 00 07 00 00 00", Bread,
         "79 00 00 00 00 00 00 00", Thick, "50 / 50", "77 00 00 00 00 00 00 19"},
        {"arrows, full", "97 00 00 00 00 00 00 00", "12 / 30", "12 / 30", "97 00 00 00 0C 00 00 00",
         NordicShield, "EC 01 00 00 B8 01 00 00", LargeBag, "34 / 34", "97 00 00 00 00 00 00 2A"},
        {"battered nordic shield, full", "EC 01 00 00 9E 01 00 05", "300", "300 / 414",
         "EC 01 00 00 2C 01 00 05", Sword, "B2 01 00 00 00 00 00 05", Thick, "487 / 487",
         "EC 01 00 00 E7 01 00 19"},
        {"nordic shield, 420 of 440", "EC 01 00 00 A4 01 00 00", "440", "440 / 440",
         "EC 01 00 00 B8 01 00 00", SteppeHorse, "90 00 00 00 78 00 00 00", Cracked, "384 / 384",
         "EC 01 00 00 80 01 00 01"},
        {"stubborn steppe horse, full", "90 00 00 00 7D 00 00 20", "60", "60 / 125",
         "90 00 00 00 3C 00 00 20", NordicShield, "EC 01 00 00 BD 01 00 20", Heavy, "130 / 130",
         "90 00 00 00 82 00 00 12"},
        {"sword", "B2 01 00 00 00 00 00 00", "", "", "B2 01 00 00 00 00 00 00", Arrows,
         "97 00 00 00 00 00 00 00", Thick, "", "B2 01 00 00 00 00 00 19"},
    };
    const int count = static_cast<int>(std::size(rows));
    std::vector<std::string> loaded;
    for (const Row& row : rows)
        loaded.push_back(row.loaded);
    // Takes one of the byte columns out of the rows, in slot order, to compare with what Saved
    // returns.
    const auto column = [&](const char* Row::*bytes) {
        std::vector<std::string> written;
        for (const Row& row : rows)
            written.push_back(row.*bytes);
        return written;
    };
    // Puts row i into slot i + 1 of a single save, edits the slots one after another in one run of
    // the editor and saves once at the end. An edit that touched a neighbouring slot would
    // therefore show as well.
    const auto run = [&](const std::function<void(int slot, const Row&)>& edit) {
        WriteSave(loaded);
        Load();
        for (int slot = 1; slot <= count; ++slot) {
            SCOPED_TRACE(rows[slot - 1].what);
            // Selected before the edit, since typing, picking and deleting act on the selected
            // slot.
            Select(slot);
            edit(slot, rows[slot - 1]);
        }
        return Saved(count);
    };

    // Selecting a slot must not count as an edit: the shield at 420 of 440 is written back at 420.
    EXPECT_EQ(loaded, run([](int, const Row&) {})) << "kept";
    EXPECT_EQ(column(&Row::typedBytes), run([&](int, const Row& row) {
                  Window.Amount.Text = row.typed;
                  Modify();
                  // Modify rewrites the field with the maximum, so a typed "7" reads "7 / 50"
                  // afterwards.
                  EXPECT_EQ(row.afterTyping, Window.Amount.Text);
                  EXPECT_EQ(Lines{}, Window.Errors);
              }))
        << "amount typed";
    EXPECT_EQ(column(&Row::itemBytes), run([&](int, const Row& row) {
                  Pick(ListId::Items, row.item);
                  Modify();
              }))
        << "another item";
    EXPECT_EQ(column(&Row::modifierBytes), run([&](int, const Row& row) {
                  Pick(ListId::Modifiers, row.modifier);
                  // Checked before Modify and again after it: the pick already shows the amount
                  // that Modify then has to keep.
                  EXPECT_EQ(row.afterModifier, Window.Amount.Text) << "what Modify will give";
                  Modify();
                  EXPECT_EQ(row.afterModifier, Window.Amount.Text);
              }))
        << "another modifier";
    // An emptied slot has FF in the four bytes of its item and 0 in the rest. No modifier or hit
    // points stay behind, whatever the row held.
    EXPECT_EQ(std::vector<std::string>(std::size(rows), "FF FF FF FF 00 00 00 00"),
              run([&](int, const Row&) { Actions->Run(KeyCommand::EmptySlot); }))
        << "emptied";
}

// Amounts a user types are held to 1 up to the maximum, but one the save already has above it
// survives: slot 2 starts at 0x3C = 60 of 50.
TEST_F(slot_amounts, the_field_takes_one_to_the_maximum_and_keeps_what_was_loaded_above_it) {
    // Bread at 18 of 50; bread at 60, more than a stack; a sword.
    WriteSave({"79 00 00 00 12 00 00 00", "79 00 00 00 3C 00 00 00", "B2 01 00 00 00 00 00 00"});
    Load();
    Select(1);
    EXPECT_EQ("18 / 50", Window.Amount.Text);
    EXPECT_EQ("数量", Window.Amount.Caption);
    EXPECT_TRUE(Window.Amount.Enabled);
    // 0 and 51 lie just outside the range of 1 to 50. "20 / 40" is refused although 20 would fit:
    // its second number is not this slot's 50, whereas the arrows' "12 / 30" above names their own
    // maximum and is taken.
    for (const char* typed : {"0", "51", "abc", "", "-3", "9999999", "20 / 40"}) {
        // Emptied for each text, so that the comparison sees exactly one message, the one that
        // quotes this text.
        Window.Errors.clear();
        Window.Amount.Text = typed;
        Modify();
        EXPECT_EQ(Lines{AmountRangeMessage("数量", 50, typed)}, Window.Errors) << typed;
        // A refused amount leaves the slot unmarked as well as unaltered.
        EXPECT_FALSE(State.Slots.Changed(1)) << typed;
    }
    Select(2);
    EXPECT_EQ("60 / 50", Window.Amount.Text) << "shown as the save holds it";
    // Changes only the modifier. The 60 must come through Modify without being refused or cut to
    // 50, and the save below shows 3C with 19 at the end.
    Pick(ListId::Modifiers, Thick);
    Modify();
    Select(3);
    EXPECT_EQ("", Window.Amount.Text);
    EXPECT_FALSE(Window.Amount.Enabled) << "a sword has no amount";
    // The amount goes with the item and modifier to the clipboard and into another slot.
    Select(1);
    // Slot 1 still holds 18, as every amount typed into it was refused.
    Actions->Run(KeyCommand::CopySlot);
    EXPECT_NE(std::string::npos, Window.Clipboard.back().find("，数量 18 / 50"));
    Select(3);
    // Puts the copied bread over the sword, so the field, disabled a moment ago, shows an amount.
    Actions->Run(KeyCommand::PasteSlot);
    EXPECT_EQ("18 / 50", Window.Amount.Text);
    // Slot 1 as loaded, slot 2 with its 60 and the new modifier, slot 3 with the same bytes as
    // slot 1.
    EXPECT_EQ((std::vector<std::string>{"79 00 00 00 12 00 00 00", "79 00 00 00 3C 00 00 19",
                                        "79 00 00 00 12 00 00 00"}),
              Saved(3));
}

TEST_F(slot_amounts, the_real_saves_show_every_amount_and_their_capacity) {
    // What the field shows for every slot with an amount or hit points; every other slot shows
    // none. Worked out from the item list's numbers and the saves' bytes by slot-format's rules.
    struct RealSave {
        const char* name;
        // Slots above this number must be hidden in the list.
        int capacity;
        // Pairs of a slot, counted from 1, and what its field shows. Hit points carry their
        // caption 耐久 in the text; the plain ones get 数量 put before them in the loop. A slot that
        // is not listed must have its field disabled.
        std::vector<std::pair<int, const char*>> amounts;
    } saves[] = {
        {"sg00.sav", 36, {{5, "18 / 50"}, {6, "14 / 50"}, {7, "4 / 50"}}},
        {"sg01.sav",
         36,
         {{2, "12 / 50"},
          {3, "17 / 50"},
          {4, "37 / 50"},
          {6, "31 / 50"},
          {7, "34 / 50"},
          {8, "29 / 30"},
          {13, "耐久 109 / 109"},
          {22, "4 / 4"},
          {28, "耐久 414 / 414"},
          {29, "耐久 440 / 440"},
          {31, "30 / 30"}}},
        {"sg02.sav",
         42,
         {{1, "16 / 50"}, {2, "1 / 50"}, {3, "50 / 50"}, {6, "50 / 50"}, {8, "10 / 10"}}},
        {"sg03.sav", 90, {{1, "16 / 50"},         {5, "3 / 50"},          {6, "50 / 50"},
                          {8, "34 / 34"},         {9, "50 / 50"},         {17, "25 / 50"},
                          {18, "28 / 50"},        {19, "23 / 50"},        {20, "36 / 50"},
                          {21, "11 / 50"},        {22, "50 / 50"},        {23, "16 / 50"},
                          {24, "15 / 50"},        {25, "50 / 50"},        {26, "50 / 50"},
                          {28, "15 / 50"},        {29, "50 / 50"},        {30, "50 / 50"},
                          {31, "耐久 165 / 165"}, {35, "耐久 134 / 134"}, {36, "耐久 160 / 160"}}},
    };
    for (const RealSave& save : saves) {
        SCOPED_TRACE(save.name);
        // No records to set: the real save is loaded as it is.
        WriteSave({}, save.name);
        Load();
        EXPECT_EQ(save.capacity, State.Slots.Capacity());
        for (int slot = 1; slot <= savefile::SlotCount; ++slot) {
            Select(slot);
            std::string expected;
            for (const auto& [at, shown] : save.amounts)
                if (at == slot)
                    expected = std::string(shown).rfind("耐久 ", 0) == 0
                                   ? shown
                                   : std::string("数量 ") + shown;
            // Caption and text are joined, so that an amount shown under the hit points' caption
            // would fail. A disabled field counts as showing nothing.
            const std::string shown =
                Window.Amount.Enabled ? Window.Amount.Caption + " " + Window.Amount.Text : "";
            EXPECT_EQ(expected, shown) << "slot " << slot;
            // Hidden is keyed by list position, from 0: with a capacity of 36, slot 37 at position
            // 36 is the first that must be in it.
            EXPECT_EQ(slot > save.capacity, Window.Hidden.count(slot - 1) == 1) << "slot " << slot;
        }
        // Position 95 is slot 96, which lies above all four capacities. The note is converted
        // because the window holds it in the ANSI code page.
        EXPECT_EQ(platform::Utf8ToAnsi(HiddenSlotNote(save.capacity)), Window.Hidden[95]);
    }
    EXPECT_EQ(Lines{}, Window.Errors);
}

} // namespace
