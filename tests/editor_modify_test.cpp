// Selecting a slot and the Modify action: what the lists follow, what a slot takes.
#include "EditorActionsFixture.h"

// An item number past the end of the catalogue is reported, yet the slot stays editable. The
// fields show the raw 500, the item list has no selection, and Modify takes an empty selection to
// mean "keep what is stored", so picking modifier 2 leaves item 500 alone.
TEST_F(editor_actions, select_slot_beyond_a_catalogue) {
    LoadFile(Save);
    Window.Fields = {{FieldId::Slot, "s"}, {FieldId::Item, "i"}, {FieldId::Modifier, "m"}};
    PutSlot(3, 500, 8);
    SelectSlot(3);
    EXPECT_EQ(Lines{"List index out of bounds (500)"}, Window.Errors);
    // The slot's own numbers, never what the fields held before.
    EXPECT_EQ((Lines{"3", "500", Window.ListOf(ListId::Modifiers).Get(8)}), Fields());
    EXPECT_EQ(-1, Window.ListOf(ListId::Items).Selected) << "no entry for it: nothing selected";
    EXPECT_EQ(8, Window.ListOf(ListId::Modifiers).Selected);
    // Set straight on the list, without the SelectSlot action, as a user's pick before pressing
    // Modify.
    Window.ListOf(ListId::Modifiers).Selected = 2;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ("500", ItemText(3)) << "Modify keeps a number it has no entry for";
    EXPECT_EQ("2", ModifierText(3));
    // Fresh placeholder texts, so that the next check proves the selection wrote all three fields
    // again. This second half has the item in range and the modifier, 77, beyond its list.
    Window.Fields = {{FieldId::Slot, "s"}, {FieldId::Item, "i"}, {FieldId::Modifier, "m"}};

    PutSlot(3, 1, 77);
    SelectSlot(3);
    EXPECT_EQ("List index out of bounds (77)", Window.Errors.back());
    EXPECT_EQ((Lines{"3", Window.ListOf(ListId::Items).Get(1), "77"}), Fields());
}

// The history holds two steps here: slot 3 going from modifier 8 to 2, then slot 1 going from (1,
// 4) to the pasted (7, 3). Each undo therefore has to jump to a different slot, and the lists must
// show what that slot holds after the step.
TEST_F(editor_actions, undo_redo_paste_and_empty_select_the_slot_and_the_lists_follow) {
    // A click, the keys and Modify keeping what was not picked are the shared scenarios'.
    LoadFile(Save);
    FakeList &items = Window.ListOf(ListId::Items), &modifiers = Window.ListOf(ListId::Modifiers);
    SelectSlot(3); // item 3, modifier 8
    modifiers.Selected = 2;
    Actions.Run(&EditorActions::Modify);
    ASSERT_EQ("2", ModifierText(3));
    // Undo, redo and paste select the slot, and the lists follow it.
    SelectSlot(7); // item 7, modifier 3
    Actions.Run(KeyCommand::CopySlot);
    SelectSlot(1);
    Actions.Run(KeyCommand::PasteSlot);
    EXPECT_EQ(7, items.Selected);
    EXPECT_EQ(3, modifiers.Selected);
    Actions.Run(KeyCommand::Undo);
    // List positions count from 0 and slots from 1, so 0 is slot 1, just restored to item 1 and
    // modifier 4.
    EXPECT_EQ(0, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(1, items.Selected);
    EXPECT_EQ(4, modifiers.Selected);
    Actions.Run(KeyCommand::Undo);
    EXPECT_EQ(2, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(3, items.Selected);
    EXPECT_EQ(8, modifiers.Selected);
    // Redo applies the older step again, which gives slot 3 its modifier 2. Slot 3 stays selected,
    // so EmptySlot then clears that one to 0 and 0.
    Actions.Run(KeyCommand::Redo);
    EXPECT_EQ(2, modifiers.Selected);
    Actions.Run(KeyCommand::EmptySlot);
    EXPECT_EQ(0, items.Selected);
    EXPECT_EQ(0, modifiers.Selected);
    EXPECT_EQ(Lines{}, Window.Errors);
}

// The rows run in order on one loaded save, and each starts from what the rows before it stored.
// Slot 7 begins as (7, 3), the first row makes it (2, 3), and the third makes it (2, 5), which the
// later rows must leave as it is. Moving a row changes the values expected after it.
TEST_F(editor_actions, modify_for_each_combination_of_selections) {
    LoadFile(Save);
    struct Row {
        // The slot is counted from 1, while the item and modifier are list positions counted from
        // 0.
        int slot, item, modifier; // -1: nothing selected
        const char *storedItem, *storedModifier, *error;
    } rows[] = {
        {7, 2, 3, "2", "3", nullptr},
        {7, 2, -1, "2", "3", nullptr},
        {7, -1, 5, "2", "5", nullptr},
        {7, -1, -1, "2", "5", nullptr},
        {-1, 4, 1, "2", "5", "'' is not a valid integer value"},
        {-1, -1, 1, "2", "5", "'' is not a valid integer value"},
        {-1, -1, -1, "2", "5", nullptr},
    };
    for (const auto& r : rows) {
        Window.Errors.clear();
        Window.Fields = {
            {FieldId::Slot, "old"}, {FieldId::Item, "old"}, {FieldId::Modifier, "old"}};
        Window.ListOf(ListId::Slots).Selected = r.slot < 0 ? -1 : r.slot - 1;
        Window.ListOf(ListId::Items).Selected = r.item;
        Window.ListOf(ListId::Modifiers).Selected = r.modifier;
        Actions.Run(&EditorActions::Modify);
        EXPECT_EQ(r.storedItem, ItemText(7)) << r.slot << r.item << r.modifier;
        EXPECT_EQ(r.storedModifier, ModifierText(7)) << r.slot << r.item << r.modifier;
        // With no slot selected, picking an item or a modifier is an error, and the fields must
        // keep "old". With nothing picked at all there is no error, and the fields are blanked.
        if (r.error) {
            EXPECT_EQ(Lines{r.error}, Window.Errors);
            EXPECT_EQ((Lines{"old", "old", "old"}), Fields());
            continue;
        }
        EXPECT_EQ(Lines{}, Window.Errors);
        // The fields follow the selections, not the slot: in the second row the modifier field is
        // empty although slot 7 still holds modifier 3.
        EXPECT_EQ((Lines{r.slot < 0 ? "" : std::to_string(r.slot),
                         r.item < 0 ? "" : Window.ListOf(ListId::Items).Get(r.item),
                         r.modifier < 0 ? "" : Window.ListOf(ListId::Modifiers).Get(r.modifier)}),
                  Fields());
    }
}

// Both catalogues are made longer than a slot can number, so that positions just past each limit
// can be selected. They are written before LoadFile, and the two counts confirm that the lists
// were filled from them.
TEST_F(editor_actions, modify_refuses_positions_a_slot_cannot_hold) {
    std::string itemLines, modifierLines;
    for (int i = 0; i < 70000; ++i)
        itemLines += " itm_x" + std::to_string(i) + " x 0\r\n";
    for (int i = 0; i < 300; ++i)
        modifierLines += "imod_x" + std::to_string(i) + " x\r\n";
    WriteText(Game / "Modules/Demo/item_kinds1.txt", itemLines);
    WriteText(Game / "Data/item_modifiers.txt", modifierLines);
    LoadFile(Save);
    auto& items = Window.ListOf(ListId::Items);
    auto& modifiers = Window.ListOf(ListId::Modifiers);
    ASSERT_EQ(70000, items.Count());
    ASSERT_EQ(300, modifiers.Count());
    Window.ListOf(ListId::Slots).Selected = 0;
    struct Case {
        int item, modifier;
        const char* error;
    } cases[] = {
        {65280, 0, "物品位置 65280 超出存档能保存的范围 (0 - 65279)"},
        {70000 - 1, -1, "物品位置 69999 超出存档能保存的范围 (0 - 65279)"},
        {3, 256, "前缀位置 256 超出存档能保存的范围 (0 - 255)"},
    };
    // What slot 1 holds before any attempt. A refusal must leave both numbers alone, even in the
    // third case, where item 3 would fit and only modifier 256 is too large.
    const std::string item = ItemText(1), modifier = ModifierText(1);
    for (const auto& c : cases) {
        Window.Errors.clear();
        Window.Fields.clear();
        items.Selected = c.item;
        modifiers.Selected = c.modifier;
        Actions.Run(&EditorActions::Modify);
        EXPECT_EQ(Lines{c.error}, Window.Errors);
        EXPECT_EQ(item, ItemText(1));
        EXPECT_EQ(modifier, ModifierText(1));
        EXPECT_TRUE(Window.Fields.empty());
    }
    // The largest position of each kind is still accepted, which pins both limits exactly.
    items.Selected = 65279;
    modifiers.Selected = 255;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ("65279", ItemText(1));
    EXPECT_EQ("255", ModifierText(1));
}

// Descriptions are indexed from 0, so slot 3 is entry 2. The text has to follow edits and undo as
// well as the load.
TEST_F(editor_actions, each_slot_is_described_by_what_it_holds_for_a_screen_reader) {
    LoadFile(Save);
    ASSERT_EQ(96u, Window.Descriptions.size());
    const auto entry = [&](ListId list, int position) { return Window.ListOf(list).Get(position); };
    // Slot 3 holds a full stack of item 3 with modifier 8, as the fields and the clipboard show it.
    const std::string held =
        entry(ListId::Items, 3) + " / " + entry(ListId::Modifiers, 8) + Ansi("，数量 50 / 50");
    EXPECT_EQ(held, Window.Descriptions[2]);
    SelectSlot(3);
    Window.ListOf(ListId::Items).Selected = 5;
    Actions.Run(&EditorActions::Modify);
    // The amount belonged to the old item: after the change to item 5 the description has no
    // quantity part, and Undo brings the 50 / 50 back.
    EXPECT_EQ(entry(ListId::Items, 5) + " / " + entry(ListId::Modifiers, 8),
              Window.Descriptions[2]);
    Actions.Run(&EditorActions::Undo);
    EXPECT_EQ(held, Window.Descriptions[2]);
}
