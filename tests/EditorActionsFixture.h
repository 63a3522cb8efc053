// The core suite's fixture for the editor's actions: a demo game, the editor's state and the
// fake window, with the steps a test takes through them.
#pragma once

#include "FakeWindow.h"
#include "TestSupport.h"

#include "demo/DemoGame.h"
#include "editor/EditorActions.h"
#include "platform/Ansi.h"

#include <string>
#include <vector>

namespace editor_actions_testing {

using namespace editor;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Runs the editor's actions against a fake window and a demo game on disk, so that a test can take
// a user's steps and read back what came of them. SetUp writes the game and runs FormCreate before
// each test's body. LoadFile and SelectSlot first prepare the window's answer or selection, then
// run the matching action; ExpectState and Fields read what the window recorded. State is shared
// with the actions, so a value a test puts there is what they work on next.
inline std::string Ansi(const char* utf8) {
    return platform::Utf8ToAnsi(utf8);
}

class editor_actions : public ::testing::Test {
  protected:
    TempDir Game;
    EditorState State;
    FakeWindow Window;
    // Stays below State, Window and Game: members are built in the order of declaration, and this
    // one is built from all three.
    EditorActions Actions{State, Window, Game.Folder()};
    std::string Save = Game / "Savegames/Demo/sg00.sav";

    void SetUp() override {
        demo::WriteDemoGame(Game.Path());
        Actions.FormCreate();
    }

    void LoadFile(const std::string& path) {
        // Queued before the action runs, because the fake window treats an empty queue as a
        // cancelled dialog.
        Window.FileAnswers.push_back(path);
        Actions.Run(&EditorActions::Load);
    }
    void SelectSlot(int slot) {
        // Slots count from 1 and list positions from 0: slot 3 is position 2.
        Window.ListOf(ListId::Slots).Selected = slot - 1;
        Actions.Run(&EditorActions::SelectSlot);
    }
    void ExpectState(bool label, bool lists, bool load, bool modify, bool save) {
        EXPECT_EQ(label, Window.LoadingLabelVisible);
        // A list whose visibility was never set reads as hidden, since the map's [] adds a missing
        // entry as false.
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

} // namespace editor_actions_testing

using editor_actions_testing::Ansi;
using editor_actions_testing::editor_actions;
using editor_actions_testing::Lines;

using namespace editor;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;
namespace fs = std::filesystem;
