// The editor's actions, written once for every window.
#pragma once

#include "catalogue/Assembly.h"
#include "editor/CommandKeys.h"
#include "editor/EditorError.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor {

inline constexpr int MaxStorableItem = 0xFEFF;   // the highest item a slot reads back as itself
inline constexpr int MaxStorableModifier = 0xFF; // one byte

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
    void Run(const std::function<void()>& action);
    void Run(void (EditorActions::*action)()) {
        Run([this, action] { (this->*action)(); });
    }
    void Run(KeyCommand command);

    // True when the window may close now; otherwise it closes once the running action ends: a
    // load at its next yield, without finishing, a save once its file is written.
    bool RequestClose();

    // The actions themselves; they raise errors and catch none.
    void Load();
    // Load with this name, as if it had been confirmed in the file dialog (which then starts
    // from it): a save given to the program or dropped onto its window.
    void LoadFile(const std::string& fileName);
    // Files dropped onto the window: one save is loaded; several files, or a folder, are refused.
    void LoadDropped(const std::vector<std::string>& paths);
    void SelectSlot();
    void Modify();
    void Save();
    // The last Modify still in force, or the last one undone, for the slot it changed: the slot
    // gets its value from before or after it, is selected, and shows in the fields as when
    // selected. Nothing happens when there is nothing to undo or redo.
    void Undo();
    void Redo();
    // The selected slot's item, modifier and amount are kept to paste, and put on the clipboard
    // as their entries; nothing happens with no slot selected.
    void CopySlot();
    // The selected slot gets the kept item, modifier and amount; nothing happens with nothing kept
    // or no slot selected, or where Modify is off.
    void PasteSlot();
    // The selected slot gets item 0 and modifier 0, which Save writes as an empty slot.
    void EmptySlot();
    // An item or modifier picked in its list: the amount field shows what Modify would give the
    // selected slot.
    void ShowPicked();

  private:
    using SlotValue = savefile::SlotValue;
    struct SlotEdit {
        int Slot;
        SlotValue Before, After;
    };

    // Moves the last edit of `from` to `to` and gives its slot the edit's `value`.
    void Step(std::vector<SlotEdit>& from, std::vector<SlotEdit>& to, SlotValue SlotEdit::*value);
    // Selects the value's entries in the item and modifier lists, scrolled into view.
    void FollowSlot(const SlotValue& value);
    // Gives the slot this value; a change is one step of the history and marks the slot.
    void Change(int slot, const SlotValue& after);
    // The slot, by an edit of a key: gets the value and shows it in the fields.
    void EditSelected(const std::optional<SlotValue>& value);
    // Shows the slot's number and the value's entries (its numbers where they lie beyond their
    // lists) and amount in the fields.
    void ShowFields(int position, const SlotValue& value);
    void ShowAmount(const SlotValue& value);
    // The entry a slot's number stands for; the number itself when it lies beyond the list.
    std::string EntryOrNumber(ListId list, int number) const;
    // A slot's value as the fields show it: "itm_x 名字 / imod_y 名字 %s", and its amount.
    std::string EntriesOf(const SlotValue& value) const;
    // Gives the slot its value, marks it as changed or not, selects it and shows it.
    void Restore(int slot, const SlotValue& value);
    void UpdateRow(int slot);
    // A record's cells, as its lists show its entries.
    SlotCells CellsOf(std::string number, const SlotValue& value) const;

    EditorState& State;
    EditorWindow& Window;
    const std::string GameFolder;
    // Every yield of the core runs the window's message loop while the actions exist.
    platform::ScopedYieldHook YieldHook;
    bool Running = false;
    bool ClosePending = false;
    bool Loading = false;  // a close ends it at its next yield; a save's close waits
    bool Editable = false; // Modify is on: between a completed load and Save
    // What this load wrote into the catalogues; the entries after them are an abandoned load's.
    catalogue::StoredData Stored;
    std::optional<SlotValue> Copied;
    std::string AmountShown; // what the amount field was given: anything else the player typed
    std::vector<SlotEdit> Done, Undone; // the last is the next to undo, to redo
};

} // namespace editor
