// Undo and redo, the command keys, and copy, paste and empty of a slot.
#include "EditorActionsFixture.h"

#include "editor/Messages.h"
#include "savefile/SaveImage.h"

#include <functional>

// The steps below form one running story: each starts from what the one before left behind, so
// adding, removing or reordering a row changes what the later rows must expect.
TEST_F(editor_actions, undo_redo_and_the_marks_of_changed_slots) {
    auto slots = demo::DemoSlots();
    slots[2] = {500, 8}; // slot 3 holds an item beyond the item list
    WriteBytes(Save, demo::MakeDemoSave(slots));
    // Taken before the load, so a second editor can later save the same bytes without any edit
    // having touched them.
    const std::string copy = Game / "copy.sav";
    fs::copy_file(Save, copy);
    LoadFile(Save);
    ASSERT_EQ(Lines{}, Window.Errors);
    const FakeList& items = Window.ListOf(ListId::Items);
    const FakeList& modifiers = Window.ListOf(ListId::Modifiers);

    // Builds a step rather than running it. The numbers are captured by value because they are
    // gone once this call returns, long before the step runs. Slots count from 1 and list
    // positions from 0, so slot 7 is position 6.
    const auto modify = [&](int slot, int item, int modifier) {
        return [=, this] {
            Window.ListOf(ListId::Slots).Selected = slot - 1;
            Window.ListOf(ListId::Items).Selected = item;
            Window.ListOf(ListId::Modifiers).Selected = modifier;
            Actions.Run(&EditorActions::Modify);
        };
    };
    const auto undo = [&] { Actions.Run(KeyCommand::Undo); };
    const auto redo = [&] { Actions.Run(KeyCommand::Redo); };
    // A mark tells what the slot held when loaded, not what it held before the last edit. Item 500
    // has no entry in the list, so its number stands in for a name, while modifier 8 does have
    // one.
    const std::string loaded3 = Ansi("载入时：500 / ") + modifiers.Get(8);
    const std::string loaded7 = Ansi("载入时：") + items.Get(7) + " / " + modifiers.Get(3);
    using Marks = std::map<int, std::string>;
    // Slot 7 goes from 7/3 to 12/4, then slot 3 from 500/8 to 2/1. Two undos take both back, and
    // one redo brings slot 7 to 12/4 again. The modify to 7/3 is then a new edit: it drops the
    // pending redo of slot 3, and needs an undo of its own before the first edit can be undone.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines slot3, slot7; // item and modifier texts afterwards
        int selected;       // slot list position
        // Keyed by list position. A slot whose numbers are back at the loaded ones has no entry,
        // even if it got there by a modify instead of an undo.
        Marks marks;
        Lines fields;
        Lines errors;
    } steps[] = {
        {"nothing to undo", undo, {"500", "8"}, {"7", "3"}, -1, {}, {"", "", ""}, {}},
        {"modify 7",
         modify(7, 12, 4),
         {"500", "8"},
         {"12", "4"},
         6,
         {{6, loaded7}},
         {"7", items.Get(12), modifiers.Get(4)},
         {}},
        {"modify 3",
         modify(3, 2, 1),
         {"2", "1"},
         {"12", "4"},
         2,
         {{2, loaded3}, {6, loaded7}},
         {"3", items.Get(2), modifiers.Get(1)},
         {}},
        {"select another slot",
         [&] { SelectSlot(1); },
         {"2", "1"},
         {"12", "4"},
         0,
         {{2, loaded3}, {6, loaded7}},
         {"1", items.Get(1), modifiers.Get(4)},
         {}},
        {"undo restores a number beyond the list and selects its slot",
         undo,
         {"500", "8"},
         {"12", "4"},
         2,
         {{6, loaded7}},
         {"3", "500", modifiers.Get(8)}, // its own numbers, not the last slot's names
         {"List index out of bounds (500)"}},
        {"undo the first edit",
         undo,
         {"500", "8"},
         {"7", "3"},
         6,
         {},
         {"7", items.Get(7), modifiers.Get(3)},
         {}},
        {"nothing more to undo",
         undo,
         {"500", "8"},
         {"7", "3"},
         6,
         {},
         {"7", items.Get(7), modifiers.Get(3)},
         {}},
        {"redo",
         redo,
         {"500", "8"},
         {"12", "4"},
         6,
         {{6, loaded7}},
         {"7", items.Get(12), modifiers.Get(4)},
         {}},
        {"a modify back to the loaded numbers drops the redo and the mark",
         modify(7, 7, 3),
         {"500", "8"},
         {"7", "3"},
         6,
         {},
         {"7", items.Get(7), modifiers.Get(3)},
         {}},
        {"nothing to redo",
         redo,
         {"500", "8"},
         {"7", "3"},
         6,
         {},
         {"7", items.Get(7), modifiers.Get(3)},
         {}},
        {"undo that modify",
         undo,
         {"500", "8"},
         {"12", "4"},
         6,
         {{6, loaded7}},
         {"7", items.Get(12), modifiers.Get(4)},
         {}},
        {"undo all",
         undo,
         {"500", "8"},
         {"7", "3"},
         6,
         {},
         {"7", items.Get(7), modifiers.Get(3)},
         {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The undo that brings back item 500 reports an index error, which would otherwise still
        // stand in the steps after it.
        Window.Errors.clear();
        step.act();
        EXPECT_EQ(step.slot3, (Lines{ItemText(3), ModifierText(3)}));
        EXPECT_EQ(step.slot7, (Lines{ItemText(7), ModifierText(7)}));
        EXPECT_EQ(step.selected, Window.ListOf(ListId::Slots).Selected);
        // The whole map is compared, so a mark left on some other slot fails as well.
        EXPECT_EQ(step.marks, Window.Marks);
        EXPECT_EQ(step.fields, Fields());
        EXPECT_EQ(step.errors, Window.Errors);
    }

    // Every edit undone, Save writes what a Save without an edit writes.
    Actions.Run(&EditorActions::Save);
    // A separate state and window keep the edits and history of the first editor out of the
    // comparison.
    EditorState otherState;
    FakeWindow otherWindow;
    EditorActions other(otherState, otherWindow, Game.Folder());
    otherWindow.FileAnswers.push_back(copy);
    other.Run(&EditorActions::Load);
    other.Run(&EditorActions::Save);
    // Without this check a failed second save could leave the copy untouched, and the comparison
    // below would no longer compare two saves.
    ASSERT_EQ(Lines{SavedMessage}, otherWindow.Messages);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(Save));

    // Both edits stand undone here, so a redo that still worked would set slot 7 to 12 and fill
    // the fields. Clearing them first makes that visible.
    Window.Fields.clear();
    redo();
    EXPECT_EQ("7", ItemText(7)) << "what could be redone went with the save";
    EXPECT_EQ(Lines({"", "", ""}), Fields());
}

TEST(command_keys, each_key_acts_where_the_table_says) {
    using enum KeyCommand;
    // An optional left empty stands for a key that came with no list; it is printed as -1 on a
    // failure.
    const std::optional<ListId> window, slots = ListId::Slots, items = ListId::Items,
                                        modifiers = ListId::Modifiers;
    // Undo and Redo do not depend on the list, so their rows vary it. Copy, paste and empty need
    // the slot list, and Enter needs one of the three lists. An extra modifier key turns a command
    // off, except that Shift makes Redo out of Control+Z.
    const struct {
        char key;
        bool control, shift, alt;
        std::optional<ListId> in;
        std::optional<KeyCommand> command;
    } cases[] = {
        {'Z', true, false, false, window, Undo},
        {'Z', true, false, false, items, Undo},
        {'Y', true, false, false, slots, Redo},
        {'Z', true, true, false, modifiers, Redo},
        {'Z', true, false, true, window, std::nullopt},
        {'Z', false, false, false, slots, std::nullopt},
        {'C', true, false, false, slots, CopySlot},
        {'C', true, false, false, items, std::nullopt},
        {'C', true, false, false, window, std::nullopt},
        {'V', true, false, false, slots, PasteSlot},
        {'V', true, true, false, slots, std::nullopt},
        {'V', false, false, false, slots, std::nullopt},
        {DeleteKey, false, false, false, slots, EmptySlot},
        {DeleteKey, false, false, false, modifiers, std::nullopt},
        {DeleteKey, true, false, false, slots, std::nullopt},
        {EnterKey, false, false, false, slots, Modify},
        {EnterKey, false, false, false, items, Modify},
        {EnterKey, false, false, false, modifiers, Modify},
        {EnterKey, false, false, false, window, std::nullopt},
        {EnterKey, true, false, false, items, std::nullopt},
    };
    // The key is printed as a number because Delete and Enter have no readable character.
    for (const auto& c : cases)
        EXPECT_EQ(c.command, CommandOf(c.key, c.control, c.shift, c.alt, c.in))
            << int(c.key) << " control " << c.control << " shift " << c.shift << " alt " << c.alt
            << " list " << (c.in ? int(*c.in) : -1);
}

TEST_F(editor_actions, copy_paste_and_empty_a_slot) {
    // Before a load nothing is copied or changed, and Modify by key is off with its button.
    for (KeyCommand command :
         {KeyCommand::CopySlot, KeyCommand::PasteSlot, KeyCommand::EmptySlot, KeyCommand::Modify})
        Actions.Run(command);
    EXPECT_EQ(Lines{}, Window.Clipboard);
    EXPECT_EQ(Lines{}, Window.Errors);

    LoadFile(Save);
    const FakeList& items = Window.ListOf(ListId::Items);
    const FakeList& modifiers = Window.ListOf(ListId::Modifiers);
    FakeList& slots = Window.ListOf(ListId::Slots);
    // Set here so that the case does not rest on what the load leaves selected.
    slots.Selected = -1;
    Actions.Run(KeyCommand::CopySlot);
    EXPECT_EQ(Lines{}, Window.Clipboard) << "no slot selected";
    SelectSlot(9);
    Actions.Run(KeyCommand::PasteSlot);
    // The copy refused above must not have stored anything either, or slot 9 would have changed.
    EXPECT_EQ("8", ItemText(9)) << "nothing copied yet";

    // Slot 7 holds item 7 with modifier 3: copied, then pasted down slots 20 and 21.
    SelectSlot(7);
    Actions.Run(KeyCommand::CopySlot);
    // The lists hold ANSI text and the clipboard gets UTF-8. Comparing all of it also shows that
    // the refused copies added nothing.
    EXPECT_EQ(Lines{platform::AnsiToUtf8(items.Get(7) + " / " + modifiers.Get(3))},
              Window.Clipboard);
    // Slots 20 and 21 are both loaded as 0/0, so one text serves for both.
    const std::string emptyTip = Ansi("载入时：") + items.Get(0) + " / " + modifiers.Get(0);
    // The second paste shows that pasting does not use up the copy.
    for (int slot : {20, 21}) {
        SelectSlot(slot);
        Actions.Run(KeyCommand::PasteSlot);
        EXPECT_EQ("7", ItemText(slot));
        EXPECT_EQ("3", ModifierText(slot));
        EXPECT_EQ((Lines{std::to_string(slot), items.Get(7), modifiers.Get(3)}), Fields());
        EXPECT_EQ(emptyTip, Window.Marks[slot - 1]);
    }
    // Slot 11 holds item 10 with modifier 5: emptied.
    SelectSlot(11);
    Actions.Run(KeyCommand::EmptySlot);
    EXPECT_EQ("0", ItemText(11));
    EXPECT_EQ("0", ModifierText(11));
    EXPECT_EQ((Lines{"11", items.Get(0), modifiers.Get(0)}), Fields());
    EXPECT_EQ(Ansi("载入时：") + items.Get(10) + " / " + modifiers.Get(5), Window.Marks[10]);

    // A number beyond its list is copied and pasted as it is, without an error.
    PutSlot(13, 500, 7);
    // Selected is set directly, without the select action: following item 500 into the item list
    // can report an index error, as the undo in the first test does, and no error may stand at the
    // end of this part.
    slots.Selected = 12;
    Actions.Run(KeyCommand::CopySlot);
    EXPECT_EQ(platform::AnsiToUtf8("500 / " + modifiers.Get(7)), Window.Clipboard.back());
    SelectSlot(30);
    Actions.Run(KeyCommand::PasteSlot);
    EXPECT_EQ((Lines{"30", "500", modifiers.Get(7)}), Fields());
    EXPECT_EQ(Lines{}, Window.Errors);

    // Each edit is one step of the history.
    for (int i = 0; i < 4; ++i)
        Actions.Run(KeyCommand::Undo);
    // The four steps are the pastes into 20, 21 and 30 and the emptying of 11. The numbers put
    // into slot 13 are not among them and stay.
    EXPECT_EQ("0", ItemText(30));
    EXPECT_EQ("10", ItemText(11));
    EXPECT_EQ("0", ItemText(20));
    EXPECT_TRUE(Window.Marks.empty());
    // All four edits are needed again for the save below.
    for (int i = 0; i < 4; ++i)
        Actions.Run(KeyCommand::Redo);

    // Save writes exactly those edits; afterwards nothing is pasted or emptied.
    Actions.Run(&EditorActions::Save);
    ASSERT_EQ(Lines{SavedMessage}, Window.Messages);
    auto expected = demo::DemoSlots();
    // The positions used below must exist, and the slots past the demo's own are empty in the
    // file.
    expected.resize(savefile::SlotCount, {0, 0});
    // Positions count from 0: slots 20 and 21 are 19 and 20, slot 11 is 10, and slots 13 and 30
    // are 12 and 29.
    expected[19] = expected[20] = {7, 3};
    expected[10] = {0, 0};
    expected[12] = expected[29] = {500, 7};
    EXPECT_EQ(demo::MakeDemoSave(expected), ReadBytes(Save));
    SelectSlot(1);
    Actions.Run(KeyCommand::EmptySlot);
    Actions.Run(KeyCommand::PasteSlot);
    // One check covers both keys: emptying would give 0, and pasting the last copy would give 500.
    EXPECT_EQ("1", ItemText(1));
}
