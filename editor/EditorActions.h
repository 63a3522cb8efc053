#pragma once

#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "editor/HistoryKeys.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

#include <string>
#include <vector>

namespace editor {

inline constexpr int MaxStorableItem = 0xFEFF;   // the highest item a slot reads back as itself
inline constexpr int MaxStorableModifier = 0xFF; // one byte

// The program's own refusals, shown by the same error display as the platform's.
class EEditorError : public platform::Exception {
    using Exception::Exception;
};

// The four user actions, and undo and redo of Modify, over the shared state and an abstract window.
// Only one action runs at a time: input that would start another while one yields is ignored, and a
// close request is held back until the running action has ended.
class EditorActions {
  public:
    // The game's data files are read below gameFolder, which ends in a separator: the
    // executable's folder in a real run.
    EditorActions(EditorState& state, EditorWindow& window, std::string gameFolder);
    EditorActions(const EditorActions&) = delete;
    EditorActions& operator=(const EditorActions&) = delete;

    // The window's state before load.
    void FormCreate();

    // Runs one of the actions below for a window event, unless one is running, and shows an
    // error that ends it in the window's error display.
    void Run(void (EditorActions::*action)());
    void Run(HistoryCommand command) {
        Run(command == HistoryCommand::Undo ? &EditorActions::Undo : &EditorActions::Redo);
    }

    // True when the window may close now; otherwise it closes once the running action ends.
    bool RequestClose();

    // The actions themselves; they raise errors and catch none.
    void Load();
    void SelectSlot();
    void Modify();
    void Save();
    // The last Modify still in force, or the last one undone, for the slot it changed: the slot
    // gets its numbers from before or after it, is selected, and shows in the boxes as when
    // selected. Nothing happens when there is nothing to undo or redo.
    void Undo();
    void Redo();

  private:
    struct SlotNumbers {
        std::string Item, Modifier; // the slot's texts, exactly as held
        bool operator==(const SlotNumbers&) const = default;
    };
    struct SlotEdit {
        int Slot;
        SlotNumbers Before, After;
    };

    // Moves the last edit of `from` to `to` and gives its slot the edit's `numbers`.
    void Step(std::vector<SlotEdit>& from, std::vector<SlotEdit>& to,
              SlotNumbers SlotEdit::*numbers);
    SlotNumbers NumbersOf(int slot) const;
    // Gives the slot its numbers, marks it as changed or not, selects it and shows it.
    void Restore(int slot, const SlotNumbers& numbers);
    void UpdateMark(int slot);

    EditorState& State;
    EditorWindow& Window;
    const std::string GameFolder;
    // Every yield of the core runs the window's message loop while the actions exist.
    platform::ScopedYieldHook YieldHook;
    bool Running = false;
    bool ClosePending = false;
    std::vector<SlotEdit> Done, Undone; // the last is the next to undo, to redo
};

} // namespace editor
