/*
 * Runs the editor's actions against a fake window and a small game written to a temporary folder,
 * then checks the lists, fields, buttons, messages and the bytes on disk. A test queues the
 * answers the window will give, sets list selections and calls Run; the actions read the window,
 * change the slots in the shared state and write the result back to the window. A load has to come
 * before slots can be edited or saved, and a finished save turns editing off for that editor.
 * Hooks called during a yield or a message let a test act in the middle of a load or a save.
 */
#include "FakeWindow.h"
#include "TestSupport.h"

#include "demo/DemoGame.h"
#include "editor/EditorActions.h"
#include "editor/Messages.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "savefile/SaveImage.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace editor;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Another editor's save of a file, in a program of its own: it ends with 0 once saved, with 2
// when refused. Before main, so that no test runs in it.
const int AnotherEditorSaves = [] {
    // The variable is there only for a child program that a test starts. In the normal run it is
    // missing, and the initialiser returns so that the tests go on to main.
    const char* path = std::getenv("EDITOR_SAVE_ANOTHER");
    if (path == nullptr)
        return 0;
    const std::vector<uint8_t> bytes(100, 7);
    try {
        platform::WriteWholeFile(path, bytes.data(), bytes.size());
    } catch (const std::exception&) {
        // An exception that left this initialiser would end the program through std::terminate, so
        // a refused write is turned into exit code 2 here.
        std::exit(2);
    }
    std::exit(0);
}();

std::string Ansi(const char* utf8) {
    return platform::Utf8ToAnsi(utf8);
}

// The members are built in the order they are declared: Actions takes State, Window and the folder
// of Game, so it must stand after all three, and Save needs Game as well.
class editor_actions : public ::testing::Test {
  protected:
    TempDir Game;
    EditorState State;
    FakeWindow Window;
    EditorActions Actions{State, Window, Game.Folder()};
    std::string Save = Game / "Savegames/Demo/sg00.sav";

    void SetUp() override {
        demo::WriteDemoGame(Game.Path());
        Actions.FormCreate();
    }

    // Queues the path as the answer of the file dialog, then runs Load, which asks for it. Errors
    // are not checked here, since several tests load files that must fail.
    void LoadFile(const std::string& path) {
        Window.FileAnswers.push_back(path);
        Actions.Run(&EditorActions::Load);
    }
    // Slots count from 1 and list positions from 0, so slot 7 is position 6. Setting the selection
    // does nothing by itself; the action that follows makes the fields and the other lists follow
    // the slot.
    void SelectSlot(int slot) {
        Window.ListOf(ListId::Slots).Selected = slot - 1;
        Actions.Run(&EditorActions::SelectSlot);
    }
    void ExpectState(bool label, bool lists, bool load, bool modify, bool save) {
        EXPECT_EQ(label, Window.LoadingLabelVisible);
        for (auto list : {ListId::Items, ListId::Slots, ListId::Modifiers})
            EXPECT_EQ(lists, Window.ListVisible[list]);
        EXPECT_EQ(load, Window.Enabled[ButtonId::Load]);
        EXPECT_EQ(modify, Window.Enabled[ButtonId::Modify]);
        EXPECT_EQ(save, Window.Enabled[ButtonId::Save]);
    }
    Lines Fields() {
        return {Window.Fields[FieldId::Slot], Window.Fields[FieldId::Item],
                Window.Fields[FieldId::Modifier]};
    }
    std::string ItemText(int slot) const { return std::to_string(State.Slots.Now(slot).Item); }
    std::string ModifierText(int slot) const {
        return std::to_string(State.Slots.Now(slot).Modifier);
    }
    // As a save from another module might hold it.
    void PutSlot(int slot, int item, int modifier) { State.Slots.Set(slot, {item, modifier, 0}); }
};

} // namespace

TEST_F(editor_actions, start_state_and_cancelled_dialog) {
    ExpectState(false, false, true, false, false);
    // One cancelled answer is queued for two loads. Both dialogs must be offered an empty name,
    // because a cancelled load may not leave a path behind in SavePath.
    Window.FileAnswers.push_back(std::nullopt);
    Actions.Run(&EditorActions::Load);
    Actions.Run(&EditorActions::Load);
    EXPECT_EQ((Lines{"", ""}), Window.OfferedNames);
    EXPECT_EQ("", State.SavePath);
    ExpectState(false, false, true, false, false);
}

TEST_F(editor_actions, load_select_modify_save) {
    LoadFile(Save);
    ASSERT_EQ(Lines{}, Window.Errors);
    ExpectState(false, true, false, true, true);
    EXPECT_EQ(96, Window.ListOf(ListId::Slots).Count());
    EXPECT_EQ("1", Window.ListOf(ListId::Slots).Get(0));
    EXPECT_EQ("96", Window.ListOf(ListId::Slots).Get(95));
    // No slot is selected after a load, while the item and modifier lists start on their first
    // entry. A Modify after picking a slot without the select action can therefore write entry 0.
    EXPECT_EQ(-1, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(0, Window.ListOf(ListId::Items).Selected);
    EXPECT_EQ(0, Window.ListOf(ListId::Modifiers).Selected);
    // The lists hold text in the system's code page, so the expected UTF-8 literals go through
    // Ansi first.
    EXPECT_EQ(Ansi("itm_long_sword 长剑"), Window.ListOf(ListId::Items).Get(1));
    EXPECT_EQ(Ansi("imod_plain 普通的 %s"), Window.ListOf(ListId::Modifiers).Get(0));
    EXPECT_EQ(Lines({"", "", ""}), Fields()) << "a load never sets the fields";
    EXPECT_EQ(ListId::Slots, Window.Focused);

    SelectSlot(2); // item 2, modifier 6
    EXPECT_EQ(
        (Lines{"2", Window.ListOf(ListId::Items).Get(2), Window.ListOf(ListId::Modifiers).Get(6)}),
        Fields());
    EXPECT_EQ(2, Window.ListOf(ListId::Items).Selected) << "the lists follow the slot";
    EXPECT_EQ(6, Window.ListOf(ListId::Modifiers).Selected);

    SelectSlot(7);
    // The lists now stand on the slot's own item and modifier; picking other entries changes
    // nothing until Modify stores the two positions as the slot's numbers.
    Window.ListOf(ListId::Items).Selected = 12;
    Window.ListOf(ListId::Modifiers).Selected = 4;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ("12", ItemText(7));
    EXPECT_EQ("4", ModifierText(7));
    const Lines expected{"7", Window.ListOf(ListId::Items).Get(12),
                         Window.ListOf(ListId::Modifiers).Get(4)};
    EXPECT_EQ(expected, Fields());
    // Cleared so that the second check can only pass if selecting slot 7 fills the fields again
    // from the stored numbers.
    Window.Fields.clear();
    SelectSlot(7);
    EXPECT_EQ(expected, Fields());

    const int yieldsBefore = Window.Yields;
    Actions.Run(&EditorActions::Save);
    // 768 bytes over 96 slots make 8 bytes a slot, so a yield for each byte of the block gives at
    // least that many.
    EXPECT_GE(Window.Yields - yieldsBefore, 768) << "the block write yields after every byte";
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
    // After a save all three buttons are off while the lists stay visible, so slots can still be
    // looked at but not changed.
    ExpectState(false, true, false, false, false);
    EXPECT_EQ(0, State.SaveImage.Size()) << "the image is released";

    auto slots = demo::DemoSlots();
    slots[6] = {12, 4};
    auto expectedBytes = demo::MakeDemoSave(slots);
    EXPECT_EQ(expectedBytes, ReadBytes(Save));
    EXPECT_EQ(demo::MakeDemoSave(demo::DemoSlots()), ReadBytes(Save + ".bak"));

    SelectSlot(7);
    EXPECT_EQ(expected, Fields()) << "selecting still works after the save";
}

TEST_F(editor_actions, load_yields_through_block_and_decode) {
    LoadFile(Save);
    EXPECT_GE(Window.Yields, 768 + 96);
}

TEST_F(editor_actions, abandoned_load_then_a_second_module) {
    // Without any name table the first module's load stops part way, after the identifiers have
    // gone into the item list.
    fs::remove_all(Game / "Modules/Demo/languages");
    // A second module with fewer items, whose save is another file.
    WriteText(Game / "Modules/Two/item_kinds1.txt", " itm_a 1\r\n itm_b 1\r\n");
    // Only an item table is written for the second module, and its load still goes through, so a
    // missing modifier table does not stop a load. The last three bytes are one character in UTF-8
    // on a line that no CR ends, so it gives no name.
    WriteText(Game / "Modules/Two/languages/cnt/item_kinds.csv",
              "itm_b|B\r\nitm_b_pl|Bs\r\n\xE5\x90\x8D");
    const std::string second = Game / "Savegames/Two/s.sav";
    WriteBytes(second, demo::MakeDemoSave({{1, 2}, {2, 3}}));

    LoadFile(Save);
    // An abandoned load reports nothing: the label stays visible, the lists stay hidden and Load
    // stays on for another try.
    EXPECT_EQ(Lines{}, Window.Errors);
    EXPECT_EQ(Lines{}, Window.Messages);
    ExpectState(true, false, true, false, false);
    const int demoItems = int(demo::DemoItems().size());
    ASSERT_EQ(demoItems, Window.ListOf(ListId::Items).Count());
    EXPECT_EQ("itm_long_sword ", Window.ListOf(ListId::Items).Get(1));

    LoadFile(second);
    EXPECT_EQ(Lines{}, Window.Errors);
    ExpectState(false, true, false, true, true);
    EXPECT_EQ(second, State.SavePath);
    EXPECT_EQ(int32_t(demo::DemoAnchorOffset), State.AnchorOffset);
    EXPECT_EQ("2", ItemText(2));
    auto& items = Window.ListOf(ListId::Items);
    // The count stays that of the first module, because the new load overwrites entries from the
    // top and does not clear the list. Its two items take positions 0 and 1, and position 2 still
    // shows itm_round_shield from the first load.
    ASSERT_EQ(demoItems, items.Count());
    EXPECT_EQ((Lines{"itm_a ", "itm_b B", "itm_round_shield "}),
              Lines(items.Texts.begin(), items.Texts.begin() + 3))
        << "the new entries, then the tail of the abandoned attempt";

    // The entries past the second module's own are the first one's: no slot may take them.
    auto& modifiers = Window.ListOf(ListId::Modifiers);
    const int modifierCount = modifiers.Count();
    modifiers.Texts.push_back("imod_from_before ");
    Window.ListOf(ListId::Slots).Selected = 0;
    const struct {
        int item, modifier;
        std::string error;
    } refused[] = {
        {2, 0, StaleEntryMessage("物品", 2, 2)},
        {0, modifierCount, StaleEntryMessage("前缀", modifierCount, modifierCount)},
    };
    // Each row pairs one stale position with one that is allowed. The slot must keep both its
    // numbers, 1 and 2, so the checks have to come before anything is stored.
    for (const auto& c : refused) {
        Window.Errors.clear();
        items.Selected = c.item;
        modifiers.Selected = c.modifier;
        Actions.Run(&EditorActions::Modify);
        EXPECT_EQ(Lines{c.error}, Window.Errors);
        EXPECT_EQ("1", ItemText(1));
        EXPECT_EQ("2", ModifierText(1));
    }
    EXPECT_EQ("物品位置 2 不属于本次载入的模组 (它的物品列表共 2 项)", refused[0].error);
    // Position 1 is the last of the two items and modifierCount - 1 the last modifier, so the
    // limit itself is tested from the allowed side.
    items.Selected = 1;
    modifiers.Selected = modifierCount - 1;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ(std::to_string(modifierCount - 1), ModifierText(1))
        << "the module's own last entries are taken";
    // Slot 2 holds item 2, which this module has no entry for: its list follows to nothing,
    // never to the earlier attempt's entry that stands there.
    SelectSlot(2);
    EXPECT_EQ(-1, items.Selected);
    EXPECT_EQ(3, modifiers.Selected);

    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(demo::MakeDemoSave({{1, modifierCount - 1}, {2, 3}}), ReadBytes(second));
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
}

TEST_F(editor_actions, load_failures) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes; // empty name: no file written
        std::string error;
        bool labelShown;
    } cases[] = {
        {"missing.sav", {}, "Stream read error", true},
        {"short.sav", std::vector<uint8_t>(23, 1), "Stream read error", false},
        {"early.sav", testing_support::MakeSave(5000, 100), "Stream read error", true},
    };
    for (const auto& c : cases) {
        // The label is switched off by hand before each row, so a label that is visible afterwards
        // was shown by this load and not by the one before.
        Window.LoadingLabelVisible = false;
        Window.Errors.clear();
        const std::string path = Game / c.name;
        // Empty bytes mean that no file is written, which is how the first row gets a path with
        // nothing behind it. That load fails with the same stream error as a file that is too
        // short.
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        LoadFile(path);
        EXPECT_EQ(Lines{c.error}, Window.Errors) << c.name;
        // The path is stored even though the load fails.
        EXPECT_EQ(path, State.SavePath) << c.name;
        ExpectState(c.labelShown, false, true, false, false);
    }
    EXPECT_EQ(100, State.AnchorOffset);

    Window.Errors.clear();
    fs::remove(Game / "Modules/Demo/item_kinds1.txt");
    LoadFile(Save);
    EXPECT_EQ(Lines{"Cannot open file \"" + (Game / "Modules/Demo/item_kinds1.txt") + "\". " +
                    platform::SystemErrorText(platform::SystemError::NoSuchFile)},
              Window.Errors);
    ExpectState(true, false, true, false, false);
}

TEST_F(editor_actions, select_slot_beyond_a_catalogue) {
    LoadFile(Save);
    // Made-up texts in the fields show whether the selection replaced each of them or left an old
    // one standing.
    Window.Fields = {{FieldId::Slot, "s"}, {FieldId::Item, "i"}, {FieldId::Modifier, "m"}};
    // Item 500 has no entry in the list while modifier 8 has one. The failed lookup is reported,
    // but it must not stop the field and the list of the modifier from being set.
    PutSlot(3, 500, 8);
    SelectSlot(3);
    EXPECT_EQ(Lines{"List index out of bounds (500)"}, Window.Errors);
    // The slot's own numbers, never what the fields held before.
    EXPECT_EQ((Lines{"3", "500", Window.ListOf(ListId::Modifiers).Get(8)}), Fields());
    EXPECT_EQ(-1, Window.ListOf(ListId::Items).Selected) << "no entry for it: nothing selected";
    EXPECT_EQ(8, Window.ListOf(ListId::Modifiers).Selected);
    Window.ListOf(ListId::Modifiers).Selected = 2;
    // With no item selected Modify takes only the modifier, so the slot goes from 500 and 8 to 500
    // and 2.
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ("500", ItemText(3)) << "Modify keeps a number it has no entry for";
    EXPECT_EQ("2", ModifierText(3));
    Window.Fields = {{FieldId::Slot, "s"}, {FieldId::Item, "i"}, {FieldId::Modifier, "m"}};

    PutSlot(3, 1, 77);
    SelectSlot(3);
    EXPECT_EQ("List index out of bounds (77)", Window.Errors.back());
    EXPECT_EQ((Lines{"3", Window.ListOf(ListId::Items).Get(1), "77"}), Fields());
}

TEST_F(editor_actions, undo_redo_paste_and_empty_select_the_slot_and_the_lists_follow) {
    // A click, the keys and Modify keeping what was not picked are the shared scenarios'.
    LoadFile(Save);
    FakeList &items = Window.ListOf(ListId::Items), &modifiers = Window.ListOf(ListId::Modifiers);
    SelectSlot(3); // item 3, modifier 8
    modifiers.Selected = 2;
    // Slot 3 goes from 3 and 8 to 3 and 2, the first step of the history; the paste into slot 1
    // below is the second.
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
    EXPECT_EQ(0, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(1, items.Selected);
    EXPECT_EQ(4, modifiers.Selected);
    // This undoes the edit of slot 3 while slot 1 is selected, so the selection has to move to
    // position 2 before the lists can follow.
    Actions.Run(KeyCommand::Undo);
    EXPECT_EQ(2, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(3, items.Selected);
    EXPECT_EQ(8, modifiers.Selected);
    Actions.Run(KeyCommand::Redo);
    EXPECT_EQ(2, modifiers.Selected);
    // Redo left slot 3 selected, so that is the slot emptied; entry 0 in both lists stands for an
    // empty slot.
    Actions.Run(KeyCommand::EmptySlot);
    EXPECT_EQ(0, items.Selected);
    EXPECT_EQ(0, modifiers.Selected);
    EXPECT_EQ(Lines{}, Window.Errors);
}

TEST_F(editor_actions, a_failed_save_keeps_the_history) {
    // The box, the file left whole, the buttons, the marks and the second Save are the shared
    // scenarios'.
    LoadFile(Save);
    SelectSlot(7);
    Window.ListOf(ListId::Items).Selected = 12;
    Actions.Run(&EditorActions::Modify);
    SelectSlot(2);
    Window.ListOf(ListId::Modifiers).Selected = 1;
    Actions.Run(&EditorActions::Modify);
    {
        // Saving is blocked only while this object lives; the inner braces end that before the
        // next save.
        const testing_support::SaveBlocked blocked(Save);
        Actions.Run(&EditorActions::Save);
    }
    ASSERT_EQ(1u, Window.Errors.size());
    EXPECT_EQ(2u, Window.Marks.size());
    Actions.Run(KeyCommand::Undo); // slot 2 as loaded again
    EXPECT_EQ("6", ModifierText(2));
    EXPECT_EQ(1u, Window.Marks.size());
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{}, Window.Questions) << "its own half-made save is no change on disk";
    auto slots = demo::DemoSlots();
    slots[6] = {12, 3};
    EXPECT_EQ(demo::MakeDemoSave(slots), ReadBytes(Save)) << "the edit undone is not saved";
}

TEST(real_saves_through_the_editor, save_changes_only_what_the_player_changed) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    for (const char* name : {"sg00.sav", "sg01.sav", "sg02.sav", "sg03.sav"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string save = dir / (std::string("Savegames/Base/") + name);
        fs::create_directories(testing_support::NativePath(dir / "Savegames/Base"));
        const auto original =
            ReadBytes(testing_support::GameData(std::string("Savegames/Base/") + name));
        // Works on a copy, so the saves in the game's own folder are not written to. The folder's
        // name still counts, because the module is taken from it.
        WriteBytes(save, original);
        // A run of the editor on the save: loads it, does what it is told, saves.
        const auto edit = [&](const std::function<void(EditorActions&, FakeWindow&)>& steps) {
            EditorState state;
            FakeWindow window;
            EditorActions actions(
                state, window,
                testing_support::Utf8(
                    testing_support::NativePath(testing_support::GameDataFolder()) / ""));
            actions.FormCreate();
            window.FileAnswers.push_back(save);
            actions.Run(&EditorActions::Load);
            steps(actions, window);
            actions.Run(&EditorActions::Save);
            EXPECT_EQ(Lines{}, window.Errors);
            EXPECT_EQ(Lines{SavedMessage}, window.Messages);
        };
        edit([](EditorActions&, FakeWindow&) {});
        EXPECT_EQ(original, ReadBytes(save)) << "a save without an edit changes no byte";

        // The first slot with an amount or hit points gets another modifier; another slot gets
        // another item, which is undone.
        platform::TMemoryStream image;
        const int32_t anchor = savefile::FindInventoryAnchor(save, image);
        // The block of slots starts AnchorLead bytes before the anchor, and each slot takes
        // SlotSize bytes, so slot 3 starts two slots into the block. The loop below stops at the
        // first match, as kept is then no longer 0.
        const size_t block = static_cast<size_t>(anchor - savefile::AnchorLead);
        int kept = 0;
        for (int k = 1; k <= savefile::SlotCount && kept == 0; ++k) {
            const size_t at = block + static_cast<size_t>(k - 1) * savefile::SlotSize;
            if ((original[at + 4] | original[at + 5]) != 0 && original[at] != 0xFF)
                kept = k;
        }
        ASSERT_GT(kept, 0);
        // One more than the stored byte, wrapped at 43, can never equal it: 7 gives 8 and 42 gives
        // 0. An equal number would make the edit invisible in the bytes.
        const int modifier =
            (original[block + static_cast<size_t>(kept - 1) * savefile::SlotSize + 7] + 1) % 43;
        edit([&](EditorActions& actions, FakeWindow& window) {
            // Slot numbers count from 1, so the number of this slot is the list position of the
            // next one; after the last slot, 96 % 96 = 0 goes back to the first.
            window.ListOf(ListId::Slots).Selected = kept % savefile::SlotCount; // the next slot
            actions.Run(&EditorActions::SelectSlot);
            window.ListOf(ListId::Items).Selected = 5;
            actions.Run(&EditorActions::Modify);
            actions.Run(&EditorActions::Undo);
            window.ListOf(ListId::Slots).Selected = kept - 1;
            actions.Run(&EditorActions::SelectSlot);
            window.ListOf(ListId::Modifiers).Selected = modifier;
            actions.Run(&EditorActions::Modify);
        });
        auto expected = original;
        expected[block + static_cast<size_t>(kept - 1) * savefile::SlotSize + 7] =
            static_cast<uint8_t>(modifier);
        EXPECT_EQ(expected, ReadBytes(save)) << "slot " << kept << "'s byte 7 alone changed";
    }
}

TEST_F(editor_actions, modify_for_each_combination_of_selections) {
    LoadFile(Save);
    // The rows run in order on slot 7 and each starts from what the one before stored, so the
    // stored columns give the running result: 2 and 3 first, then 2 and 5 from the third row on.
    struct Row {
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
        // Without a slot there is no number to convert, so a picked item or modifier gives the
        // error and all fields keep their old text. With nothing selected at all there is no
        // error.
        if (r.error) {
            EXPECT_EQ(Lines{r.error}, Window.Errors);
            EXPECT_EQ((Lines{"old", "old", "old"}), Fields());
            continue;
        }
        EXPECT_EQ(Lines{}, Window.Errors);
        // When Modify succeeds, a list without a selection leaves its field empty, while the slot
        // keeps the stored number; the old text does not stay.
        EXPECT_EQ((Lines{r.slot < 0 ? "" : std::to_string(r.slot),
                         r.item < 0 ? "" : Window.ListOf(ListId::Items).Get(r.item),
                         r.modifier < 0 ? "" : Window.ListOf(ListId::Modifiers).Get(r.modifier)}),
                  Fields());
    }
}

TEST_F(editor_actions, modify_refuses_positions_a_slot_cannot_hold) {
    std::string itemLines, modifierLines;
    // The lists are made longer than a slot can express: 70000 items against a highest position of
    // 65279, and 300 modifiers against 255.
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
    // Each kind is refused on its own: the second row has no modifier selected, and the third has
    // an item that fits but a modifier one past the end. 65280 is 0xFF00, the first position whose
    // high byte would be 0xFF.
    struct Case {
        int item, modifier;
        const char* error;
    } cases[] = {
        {65280, 0, "物品位置 65280 超出存档能保存的范围 (0 - 65279)"},
        {70000 - 1, -1, "物品位置 69999 超出存档能保存的范围 (0 - 65279)"},
        {3, 256, "前缀位置 256 超出存档能保存的范围 (0 - 255)"},
    };
    const std::string item = ItemText(1), modifier = ModifierText(1);
    for (const auto& c : cases) {
        Window.Errors.clear();
        Window.Fields.clear();
        items.Selected = c.item;
        modifiers.Selected = c.modifier;
        Actions.Run(&EditorActions::Modify);
        EXPECT_EQ(Lines{c.error}, Window.Errors);
        // Neither number may change, even when only one is out of range, so in the third row item
        // 3 is not stored either.
        EXPECT_EQ(item, ItemText(1));
        EXPECT_EQ(modifier, ModifierText(1));
        EXPECT_TRUE(Window.Fields.empty());
    }
    // The highest positions that fit must still be taken: 65279 is 0xFEFF, and 255 fills the
    // modifier's single byte.
    items.Selected = 65279;
    modifiers.Selected = 255;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ("65279", ItemText(1));
    EXPECT_EQ("255", ModifierText(1));
}

TEST_F(editor_actions, input_during_a_load_is_ignored) {
    Window.FileAnswers.push_back(Save);
    Window.FileAnswers.push_back(Save); // would be used by a second Load
    // Called at each yield of the load that is running, so these actions start inside it, as
    // clicks would if the window handled them then. They must return without doing anything.
    Window.DuringYield = [&] {
        Actions.Run(&EditorActions::Load);
        Actions.Run(&EditorActions::Save);
        Actions.Run(&EditorActions::SelectSlot);
    };
    Actions.Run(&EditorActions::Load);
    EXPECT_EQ(1u, Window.OfferedNames.size()) << "the second Load never asked for a file";
    EXPECT_EQ(Lines{}, Window.Errors);
    EXPECT_EQ(Lines{}, Window.Messages);
    ExpectState(false, true, false, true, true);
}

TEST_F(editor_actions, a_close_during_a_load_ends_it_at_the_next_yield) {
    Window.FileAnswers.push_back(Save);
    // RequestClose answers no while a load runs and leaves the closing to the load itself, which
    // stops at this yield and then closes the window once.
    Window.DuringYield = [&] { EXPECT_FALSE(Actions.RequestClose()); };
    Actions.Run(&EditorActions::Load);
    EXPECT_EQ(1, Window.Yields) << "no step of the load ran on after the close";
    EXPECT_EQ(1, Window.Closes);
    EXPECT_EQ(Lines{}, Window.Errors) << "an ended load says nothing";
    ExpectState(true, false, true, false, false);
    EXPECT_TRUE(Actions.RequestClose());
}

TEST_F(editor_actions, a_close_during_the_read_of_a_large_save_ends_the_load_there) {
    WriteBytes(Save, testing_support::MakeSave(8 << 20, 6 << 20)); // read a megabyte at a time
    bool whileRead = false;
    Window.DuringYield = [&] {
        // The image in the state is still empty at this point, which shows that the yield came
        // from the read and not from a later step.
        whileRead = State.SaveImage.Size() == 0;
        EXPECT_FALSE(Actions.RequestClose());
    };
    LoadFile(Save);
    EXPECT_TRUE(whileRead) << "the first yield comes while the file is read";
    EXPECT_EQ(1, Window.Yields) << "and the close ends the load there";
    EXPECT_EQ(1, Window.Closes);
    EXPECT_EQ(0, State.SaveImage.Size());
}

TEST_F(editor_actions, close_during_save_waits_for_the_write) {
    LoadFile(Save);
    // Set after the load, so that only the save's yields ask for a close. Each of them asks, and
    // the window still closes just once. Unlike a load, a save runs to its end first, since
    // stopping would leave it half done.
    Window.DuringYield = [&] { EXPECT_FALSE(Actions.RequestClose()); };
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(1, Window.Closes);
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
    EXPECT_TRUE(fs::exists(Save + ".bak")) << "the save finished before the close";
}

TEST_F(editor_actions, the_folder_is_free_for_other_editors_while_the_confirmation_shows) {
    LoadFile(Save);
    int other = -1;
    // Starts this test program again with the variable set, so AnotherEditorSaves writes the
    // neighbouring file from a second process and its exit code comes back. Code 2 would mean that
    // the write was refused while the message waits.
    Window.DuringMessage = [&] {
        testing_support::OwnProgram editor("EDITOR_SAVE_ANOTHER", Game / "Savegames/Demo/sg01.sav");
        other = editor.Wait();
    };
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
    EXPECT_EQ(0, other) << "another editor saved in the folder while the confirmation showed";
}

TEST_F(editor_actions, save_over_a_read_only_file) {
    LoadFile(Save);
    // On Windows this sets the read-only attribute, which stops every user.
    fs::permissions(Save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder itself is open for writing, so a refusal has to come from the file's own
    // permissions. On POSIX systems a save that only renamed a new file over the old one would get
    // past them.
    fs::permissions(Game.Path(), fs::perms::all);
    Window.QuestionAnswers = {true}; // the mode changed since the load: the user goes on
    const auto before = ReadBytes(Save);
    // Outside Windows this runs in a child process, whose changes to Window cannot be seen here,
    // so the outcome comes back as one string: each error on its own line, the number of messages,
    // then a digit each for Load, Modify and Save. The ending 0011 means no message, Load off,
    // Modify on and Save on.
    const auto saveAndReport = [&] {
        Actions.Run(&EditorActions::Save);
        std::string result;
        for (const auto& e : Window.Errors)
            result += e + "\n";
        result += std::to_string(Window.Messages.size());
        for (auto button : {ButtonId::Load, ButtonId::Modify, ButtonId::Save})
            result += Window.Enabled[button] ? "1" : "0";
        return result;
    };
#if defined(_WIN32)
    const std::string report = saveAndReport();
#else
    const std::string report = testing_support::RunInChild(saveAndReport, true);
    if (report == testing_support::SkipMarker)
        GTEST_SKIP() << report;
#endif
    EXPECT_EQ("Cannot create file \"" + Save + "\". " +
                  platform::SystemErrorText(platform::SystemError::AccessDenied) + "\n0011",
              report)
        << "the error, no confirmation, and Modify and Save still on";
    EXPECT_EQ(before, ReadBytes(Save));
    EXPECT_EQ(std::vector<std::string>{"sg00.sav"},
              testing_support::FilesIn(testing_support::NativePath(Game / "Savegames/Demo")));
    fs::permissions(Save, fs::perms::owner_all, fs::perm_options::add); // for the clean-up
}

TEST_F(editor_actions, save_asks_before_replacing_a_file_changed_since_the_load) {
    LoadFile(Save);
    const auto newer = demo::MakeDemoSave({{3, 3}});
    WriteBytes(Save, std::vector<uint8_t>(newer.begin(), newer.end() - 1)); // the game saved again
    const auto changed = ReadBytes(Save);

    Window.QuestionAnswers = {false};
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{ChangedOnDiskQuestion}, Window.Questions);
    EXPECT_EQ(changed, ReadBytes(Save)) << "No writes nothing";
    EXPECT_FALSE(fs::exists(Save + ".bak"));
    EXPECT_EQ(Lines{}, Window.Messages);
    ExpectState(false, true, false, true, true);

    Window.QuestionAnswers = {true};
    // Saying no did not settle the matter, so the question comes a second time. On yes the loaded
    // slots are written over the newer file, which moves to the backup.
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(2u, Window.Questions.size());
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
    EXPECT_EQ(demo::MakeDemoSave(demo::DemoSlots()), ReadBytes(Save));
    EXPECT_EQ(changed, ReadBytes(Save + ".bak")) << "the changed file is kept as the backup";
}

TEST_F(editor_actions, save_asks_about_a_rewrite_that_keeps_the_size_and_the_time) {
    LoadFile(Save);
    const auto loadedTime = fs::last_write_time(Save);
    const auto newer = demo::MakeDemoSave({{3, 3}});
    WriteBytes(Save, newer);
    // Size and modification time now both match the loaded file, so the change has to be noticed
    // by other means.
    fs::last_write_time(Save, loadedTime); // as touch -r, cp -p and sync tools do
    ASSERT_EQ(newer.size(), ReadBytes(Save).size());

    Actions.Run(&EditorActions::Save); // answered No
    EXPECT_EQ(Lines{ChangedOnDiskQuestion}, Window.Questions);
    EXPECT_EQ(newer, ReadBytes(Save)) << "the game's save stays";
}

TEST_F(editor_actions, save_asks_when_another_file_stands_in_its_place) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "symbolic links need a privilege on Windows";
#else
    LoadFile(Save);
    const std::string other = Game / "other.sav";
    WriteBytes(other, demo::MakeDemoSave({{5, 5}}));
    const auto otherBytes = ReadBytes(other);
    fs::remove(Save);
    // The path is the same but now leads to another file. Writing through it would overwrite a
    // file that the user never opened.
    fs::create_symlink(other, Save);
    Actions.Run(&EditorActions::Save); // answered No
    EXPECT_EQ(Lines{ReplacedByLinkQuestion(other)}, Window.Questions) << "the link is named";
    EXPECT_EQ(otherBytes, ReadBytes(other)) << "the file the new link names is untouched";
#endif
}

TEST_F(editor_actions, save_refuses_a_path_that_names_no_file_now) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string systemText;
    } cases[] = {
        {"removed", [&] { fs::remove(Save); },
         platform::SystemErrorText(platform::SystemError::NoSuchFile)},
        {"a folder",
         [&] {
             fs::remove(Save);
             fs::create_directory(Save);
         },
         platform::SystemErrorText(platform::SystemError::IsAFolder)},
    };
    for (const auto& c : cases) {
        demo::WriteDemoGame(Game.Path());
        EditorState state;
        FakeWindow window;
        EditorActions actions(state, window, Game.Folder());
        window.FileAnswers.push_back(Save);
        actions.Run(&EditorActions::Load);
        // The change comes between load and save. A save must not bring back a file that is gone,
        // so it stops with the system's error and asks nothing.
        c.change();
        actions.Run(&EditorActions::Save);
        EXPECT_EQ(Lines{"Cannot create file \"" + Save + "\". " + c.systemText}, window.Errors)
            << c.what;
        EXPECT_EQ(Lines{}, window.Questions) << c.what;
        EXPECT_FALSE(fs::is_regular_file(Save)) << c.what << ": nothing was written";
        // Clears the folder left by the second row as well; remove_all does nothing when the path
        // is already gone.
        fs::remove_all(Save);
    }
}

TEST_F(editor_actions, an_unchanged_file_is_saved_without_a_question) {
    LoadFile(Save);
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{}, Window.Questions);
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
}

TEST_F(editor_actions, the_bytes_on_disk_decide_the_question_whatever_the_times_say) {
    // What the system tells of the file after the load, against the load's own look: as FAT and
    // exFAT show it (2-second modification times, the change time equal to the modification
    // time), an in-place rewrite of the same size can look unchanged; a stick back under another
    // device number, or a file numbered anew, looks changed with the same bytes.
    struct Case {
        const char* what;
        bool otherBytes;
        // Alters the identity the editor keeps from its load, so that the file on disk seems to
        // have changed although nobody touched it.
        void (*look)(platform::FileIdentity& loaded);
    } cases[] = {
        {"a rewrite the times do not show", true, [](platform::FileIdentity&) {}},
        {"another device number, the same bytes", false,
         [](platform::FileIdentity& loaded) { loaded.Device ^= 1; }},
        {"another file number, the same bytes", false,
         [](platform::FileIdentity& loaded) { loaded.File ^= 0x5a5a; }},
        {"other times, the same bytes", false,
         [](platform::FileIdentity& loaded) {
             loaded.Modified -= 2000000000;
             loaded.Changed = loaded.Modified;
         }},
        {"other bytes and other times", true,
         [](platform::FileIdentity& loaded) { loaded.Modified -= 2000000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir game;
        demo::WriteDemoGame(game.Path());
        EditorState state;
        FakeWindow window;
        EditorActions actions{state, window, game.Folder()};
        actions.FormCreate();
        const std::string save = game / "Savegames/Demo/sg00.sav";
        window.FileAnswers.push_back(save);
        actions.Run(&EditorActions::Load);
        auto bytes = ReadBytes(save);
        if (c.otherBytes) {
            bytes[10] ^= 1; // outside the block, which Save writes anew
            WriteBytes(save, bytes);
        }
        // Taken again after the rewrite, so the identity by itself shows no change, not even in
        // the first row, where the bytes do differ. The row then bends it where it needs to; only
        // a comparison of the bytes gives the right answer in every row.
        state.LoadedFile = platform::IdentityOfFile(save);
        c.look(state.LoadedFile);
        actions.Run(&EditorActions::Save); // a question is answered No
        // A question is due exactly when the bytes differ. Left without an answer it counts as No,
        // so such a save gives no message.
        EXPECT_EQ(c.otherBytes ? Lines{ChangedOnDiskQuestion} : Lines{}, window.Questions);
        EXPECT_EQ(c.otherBytes ? Lines{} : Lines{SavedMessage}, window.Messages);
        if (c.otherBytes) {
            EXPECT_EQ(bytes, ReadBytes(save)) << "the other bytes stay";
        }
    }
}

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
    // The new item brings no amount along, so that part of the text disappears.
    EXPECT_EQ(entry(ListId::Items, 5) + " / " + entry(ListId::Modifiers, 8),
              Window.Descriptions[2]);
    Actions.Run(&EditorActions::Undo);
    // Undo brings the amount back too, so the history has to keep more of a slot than the two
    // numbers shown in the fields.
    EXPECT_EQ(held, Window.Descriptions[2]);
}

TEST_F(editor_actions, undo_redo_and_the_marks_of_changed_slots) {
    auto slots = demo::DemoSlots();
    slots[2] = {500, 8}; // slot 3 holds an item beyond the item list
    WriteBytes(Save, demo::MakeDemoSave(slots));
    const std::string copy = Game / "copy.sav";
    fs::copy_file(Save, copy);
    LoadFile(Save);
    ASSERT_EQ(Lines{}, Window.Errors);
    const FakeList& items = Window.ListOf(ListId::Items);
    const FakeList& modifiers = Window.ListOf(ListId::Modifiers);

    const auto modify = [&](int slot, int item, int modifier) {
        // Returns the step for later. The numbers are copied into it, because the parameters of
        // the outer call are gone when the step runs.
        return [=, this] {
            Window.ListOf(ListId::Slots).Selected = slot - 1;
            Window.ListOf(ListId::Items).Selected = item;
            Window.ListOf(ListId::Modifiers).Selected = modifier;
            Actions.Run(&EditorActions::Modify);
        };
    };
    const auto undo = [&] { Actions.Run(KeyCommand::Undo); };
    const auto redo = [&] { Actions.Run(KeyCommand::Redo); };
    // The texts of the marks give the loaded contents; slot 3's item has no name in the list, so
    // its number stands there.
    const std::string loaded3 = Ansi("载入时：500 / ") + modifiers.Get(8);
    const std::string loaded7 = Ansi("载入时：") + items.Get(7) + " / " + modifiers.Get(3);
    using Marks = std::map<int, std::string>;
    // One row is an action and what it must leave behind, and each row starts from the one before:
    // two edits, both undone, the first redone, then a modify back to the loaded numbers. That
    // modify is an edit of its own: it throws away the redo of slot 3, and undoing it brings 12
    // and 4 back.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines slot3, slot7; // item and modifier texts afterwards
        int selected;       // slot list position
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
        Window.Errors.clear();
        step.act();
        EXPECT_EQ(step.slot3, (Lines{ItemText(3), ModifierText(3)}));
        EXPECT_EQ(step.slot7, (Lines{ItemText(7), ModifierText(7)}));
        EXPECT_EQ(step.selected, Window.ListOf(ListId::Slots).Selected);
        EXPECT_EQ(step.marks, Window.Marks);
        EXPECT_EQ(step.fields, Fields());
        EXPECT_EQ(step.errors, Window.Errors);
    }

    // Every edit undone, Save writes what a Save without an edit writes.
    Actions.Run(&EditorActions::Save);
    EditorState otherState;
    FakeWindow otherWindow;
    EditorActions other(otherState, otherWindow, Game.Folder());
    otherWindow.FileAnswers.push_back(copy);
    other.Run(&EditorActions::Load);
    other.Run(&EditorActions::Save);
    ASSERT_EQ(Lines{SavedMessage}, otherWindow.Messages);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(Save));

    Window.Fields.clear();
    // Before the save a redo would have set slot 7 to 12 and 4 again. Now it does nothing and
    // leaves the cleared fields empty.
    redo();
    EXPECT_EQ("7", ItemText(7)) << "what could be redone went with the save";
    EXPECT_EQ(Lines({"", "", ""}), Fields());
}

TEST_F(editor_actions, nothing_to_undo_after_save) {
    LoadFile(Save);
    // The position is set without the select action, so the other lists do not follow the slot:
    // the modifier list stays on entry 0, and Modify stores 12 and 0 rather than 12 and 3.
    Window.ListOf(ListId::Slots).Selected = 6;
    Window.ListOf(ListId::Items).Selected = 12;
    Actions.Run(&EditorActions::Modify);
    Actions.Run(&EditorActions::Save);
    Window.Fields.clear();
    // Slot 1 is selected so that an undo that still worked would be seen moving the selection back
    // to slot 7.
    Window.ListOf(ListId::Slots).Selected = 0;
    Actions.Run(KeyCommand::Undo);
    EXPECT_EQ("12", ItemText(7));
    EXPECT_EQ(0, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(Lines({"", "", ""}), Fields());
    auto slots = demo::DemoSlots();
    slots[6] = {12, 0}; // the modifier list kept its first entry selected
    EXPECT_EQ(demo::MakeDemoSave(slots), ReadBytes(Save));
}

TEST(command_keys, each_key_acts_where_the_table_says) {
    using enum KeyCommand;
    const std::optional<ListId> window, slots = ListId::Slots, items = ListId::Items,
                                        modifiers = ListId::Modifiers;
    // A modifier key too many gives no command: Ctrl+Shift+V does not paste, and Ctrl+Alt+Z is no
    // undo, as that pair is AltGr on many keyboards. Copy, paste and empty belong to the slot list
    // alone, while Enter works in all three lists and undo and redo work outside them too.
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
    slots.Selected = -1;
    Actions.Run(KeyCommand::CopySlot);
    EXPECT_EQ(Lines{}, Window.Clipboard) << "no slot selected";
    SelectSlot(9);
    Actions.Run(KeyCommand::PasteSlot);
    EXPECT_EQ("8", ItemText(9)) << "nothing copied yet";

    // Slot 7 holds item 7 with modifier 3: copied, then pasted down slots 20 and 21.
    SelectSlot(7);
    Actions.Run(KeyCommand::CopySlot);
    EXPECT_EQ(Lines{platform::AnsiToUtf8(items.Get(7) + " / " + modifiers.Get(3))},
              Window.Clipboard);
    const std::string emptyTip = Ansi("载入时：") + items.Get(0) + " / " + modifiers.Get(0);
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
    // Selected directly, because the select action would report the missing entry for 500 and
    // spoil the check that no error appears.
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
    // Four edits were made: the pastes to 20, 21 and 30 and the emptying of 11. Slot 13 was set
    // directly in the state, so it has neither a history step nor a mark, yet the save below
    // writes its 500 and 7.
    EXPECT_EQ("0", ItemText(30));
    EXPECT_EQ("10", ItemText(11));
    EXPECT_EQ("0", ItemText(20));
    EXPECT_TRUE(Window.Marks.empty());
    for (int i = 0; i < 4; ++i)
        Actions.Run(KeyCommand::Redo);

    // Save writes exactly those edits; afterwards nothing is pasted or emptied.
    Actions.Run(&EditorActions::Save);
    ASSERT_EQ(Lines{SavedMessage}, Window.Messages);
    auto expected = demo::DemoSlots();
    expected.resize(savefile::SlotCount, {0, 0});
    expected[19] = expected[20] = {7, 3};
    expected[10] = {0, 0};
    expected[12] = expected[29] = {500, 7};
    EXPECT_EQ(demo::MakeDemoSave(expected), ReadBytes(Save));
    // The last copy was 500 and 7, so either command would change slot 1 if it still worked after
    // the save.
    SelectSlot(1);
    Actions.Run(KeyCommand::EmptySlot);
    Actions.Run(KeyCommand::PasteSlot);
    EXPECT_EQ("1", ItemText(1));
}
