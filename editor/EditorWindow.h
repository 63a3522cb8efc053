// What the editor's actions need of a window, whichever toolkit draws it.
#pragma once

#include "platform/Strings.h"

#include <optional>
#include <string>

namespace editor {

enum class ListId { Items, Slots, Modifiers };
enum class ButtonId { Load, Modify, Save };
enum class FieldId { Slot, Item, Modifier };

// A record's cells in the overview, in catalogue text: its slot number (or what the player wears
// it as), its item and its modifier as their lists show them ("（空）" and nothing for an empty
// record), and its amount ("18 / 50", or nothing).
struct SlotCells {
    std::string Number, Item, Modifier, Amount;
    bool Empty = false;
};

// A slot as the slot list and the overview show it, in catalogue text: its cells; what it holds
// (the entries and the amount, as the fields show them) for a screen reader; what it held at the
// load, where Save will change it; and the note that the game does not show it, where it lies
// beyond the backpack's capacity.
struct SlotRow {
    SlotCells Cells;
    std::string Contents;
    std::optional<std::string> LoadedTip;
    std::optional<std::string> HiddenNote;
};

// What the actions need of the window. Each toolkit's form implements it (through the window
// layer's EditorForm); tests use a recording fake.
// List entries and field texts are catalogue (ANSI) texts; messages and paths are UTF-8.
class EditorWindow {
  public:
    virtual ~EditorWindow() = default;

    virtual void SetListVisible(ListId list, bool visible) = 0;
    virtual void SetLoadingLabelVisible(bool visible) = 0;
    virtual void SetButtonEnabled(ButtonId button, bool enabled) = 0;

    // Count, entry at, put at and empty, with the list rules; emptying drops the selection and
    // putting keeps it.
    virtual platform::TStrings& List(ListId list) = 0;
    virtual int SelectedPosition(ListId list) const = 0; // -1 when nothing is selected
    virtual void SelectFirst(ListId list) = 0;           // nothing on an empty list
    // By the program, scrolled into view: the list's click event does not run.
    virtual void SelectPosition(ListId list, int position) = 0;
    // Puts the keyboard focus in the list; its selection stays as it is.
    virtual void FocusList(ListId list) = 0;
    // The slot list's entry: a slot that Save will change is drawn apart with its tip, one the
    // game does not show is dimmed with its note, and a screen reader hears what it holds.
    virtual void ShowSlotRow(int position, const SlotRow& row) = 0;
    // Below the slots in the overview, read only: what the player wears and wields, 0 to 9.
    virtual void ShowWornRow(int index, const SlotCells& cells) = 0;
    // How many slots the game shows, where that is known: the overview marks where they end.
    virtual void ShowCapacity(std::optional<int> slots) = 0;

    virtual void SetFieldText(FieldId field, const std::string& text) = 0;
    // The amount field, its caption (UTF-8) and its text; off where the slot has no amount.
    virtual void SetAmountField(const std::string& caption, const std::string& text,
                                bool enabled) = 0;
    virtual std::string AmountFieldText() const = 0; // as the player left it

    // Modal; fileName holds the last confirmed name and receives the new one when confirmed.
    virtual bool AskForFile(std::string& fileName) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal question with Yes and No (Esc: No); true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    virtual void ShowError(const std::string& message) = 0; // the default error display
    // Puts a text (UTF-8) on the system's clipboard.
    virtual void SetClipboardText(const std::string& text) = 0;

    // Handles every pending window event, then returns.
    virtual void ProcessMessages() = 0;
    // Closes the window for good, ending the program.
    virtual void CloseNow() = 0;
};

} // namespace editor
