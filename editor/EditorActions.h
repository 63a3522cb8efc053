#pragma once

#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

#include <optional>
#include <string>
#include <vector>

namespace editor {

inline constexpr int MaxStorableItem = 0xFEFF;   // the highest item a slot reads back as itself
inline constexpr int MaxStorableModifier = 0xFF; // one byte
inline constexpr const char* SavedMessage = "ok保存成功,请关闭修改器进行游戏";
inline constexpr const char* LoadedTipPrefix = "载入时：";
inline constexpr const char* ChangedOnDiskQuestion =
    "存档文件在载入后已被改动。仍要用载入时的内容覆盖它吗？（原文件会保留为 .bak）";
// The save's name, a file at the load, is a symbolic link now: Yes writes where it points.
inline std::string ReplacedByLinkQuestion(const std::string& target) {
    return "存档文件在载入后已被换成一个链接，指向 \"" + target +
           "\"。仍要把载入时的内容写到链接所指的文件吗？（该文件会保留为 .bak）";
}

// The program's own refusals, shown by the same error display as the platform's.
class EEditorError : public platform::Exception {
    using Exception::Exception;
};

enum class HistoryCommand { Undo, Redo };
// The keys of undo and redo, each with Ctrl held, in every control but the find box, where they
// act on its text.
struct HistoryKey {
    char Letter;
    bool Shift;
    HistoryCommand Command;
};
inline constexpr HistoryKey HistoryKeys[] = {
    {'Z', false, HistoryCommand::Undo},
    {'Y', false, HistoryCommand::Redo},
    {'Z', true, HistoryCommand::Redo},
};
// The command of a letter key (upper case) pressed with these modifiers, if it has one.
inline std::optional<HistoryCommand> HistoryCommandOf(int letter, bool control, bool shift,
                                                      bool alt) {
    if (!control || alt)
        return std::nullopt;
    for (const HistoryKey& key : HistoryKeys)
        if (key.Letter == letter && key.Shift == shift)
            return key.Command;
    return std::nullopt;
}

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

    // Entry points for the window's events: each runs its action unless one is running, and
    // shows an error that ends it in the window's error display.
    void Button1Click() { Run(&EditorActions::Load); }
    void ListBox2Click() { Run(&EditorActions::SelectSlot); }
    void Button2Click() { Run(&EditorActions::Modify); }
    void Button3Click() { Run(&EditorActions::Save); }
    void HistoryKeyPressed(HistoryCommand command) {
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

    void Run(void (EditorActions::*action)());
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
