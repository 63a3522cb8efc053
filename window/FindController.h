// The find field's behaviour over any toolkit.
#pragma once

#include "window/EntryList.h"
#include "window/ItemFinder.h"

#include <string>

namespace window {

// What the find controller needs of a window's find field and item list.
class FindView {
  public:
    virtual ~FindView() = default;
    virtual const EntryList& ItemEntries() const = 0;
    virtual std::string Query() const = 0;      // UTF-8, as typed
    virtual int SelectedEntry() const = 0;      // of the item list; -1 when none
    virtual void SelectEntry(int position) = 0; // by program: the list's click event never runs
    virtual void ShowNoMatch(bool noMatch) = 0; // the no-match look of Look.h, or not
    virtual void ShowFindField(bool shown) = 0; // the field and its caption, shown and enabled
    virtual void FocusFindField() = 0;          // with all of its text selected
    virtual void FocusList() = 0;
    // IndexSlice is to run from the message loop's next turn.
    virtual void ScheduleSlice() = 0;
};

enum class FindKey { Enter, F3, ShiftF3, Escape, Other };

// The find field over the item list: typing selects the first entry at or after the selected one
// that holds the text, and a text that matches nothing puts the list back on the entry selected
// when the find began; Enter and F3 go to the next, Shift+F3 to the previous; Esc returns to the
// list. It selects as the program does and hides or moves nothing, so a list position stays the
// number a slot stores. The list is indexed a slice at a time from the message loop, so that the
// first keystroke finds the index ready and no slice holds the window unpainted.
class FindController {
  public:
    explicit FindController(FindView& view) : View(view) {}

    // Finding goes with the item list: shown with it, and indexing starts anew.
    void SetShown(bool shown);
    void TextChanged() { Find(0); }
    // True when the key is the find field's own; the field handles any other as an edit field does.
    bool KeyPressed(FindKey key);
    // Ctrl+F anywhere in the window.
    void Activate();
    void IndexSlice();
    bool NothingFound() const { return NoMatch; }

  private:
    friend struct FormAccess; // of the tests

    // step 0: from the selected entry on; +1, -1: from the one after or before it.
    void Find(int step);
    void SetNoMatch(bool noMatch);

    FindView& View;
    ListFinder Index;
    bool Shown = false;
    bool SliceScheduled = false;
    bool FirstTurnPassed = false; // since shown: that turn is the list's first paint's
    bool NoMatch = false;
    std::string LastQuery; // empty: the next text begins a find
    int StartEntry = -1;   // the entry selected when the find began
};

} // namespace window
