// The find field's behaviour: matches, marks and the no-match tint.
#include "window/FindController.h"

namespace window {

void FindController::SetShown(bool shown) {
    Shown = shown;
    View.ShowFindField(shown);
    if (!shown)
        return;
    Index.Restart(View.ItemEntries().Revision());
    FirstTurnPassed = false;
    if (!SliceScheduled) {
        SliceScheduled = true;
        View.ScheduleSlice();
    }
}

bool FindController::KeyPressed(FindKey key) {
    switch (key) {
    case FindKey::Enter:
    case FindKey::F3:
        Find(+1);
        return true;
    case FindKey::ShiftF3:
        Find(-1);
        return true;
    case FindKey::Escape:
        View.FocusList();
        return true;
    case FindKey::Other:
        break;
    }
    return false;
}

void FindController::Activate() {
    if (Shown)
        View.FocusFindField();
}

void FindController::IndexSlice() {
    // The list's first paint, the window's longest, takes the turn after it is shown: a slice
    // in the same turn would add its budget to that gap.
    if (!FirstTurnPassed) {
        FirstTurnPassed = true;
        View.ScheduleSlice();
        return;
    }
    const EntryList& list = View.ItemEntries();
    SliceScheduled = Index.IndexMore(list, list.Revision());
    if (SliceScheduled)
        View.ScheduleSlice();
}

void FindController::Find(int step) {
    const std::string query = View.Query();
    const bool began = LastQuery.empty();
    LastQuery = query;
    if (!Shown || query.empty()) {
        SetNoMatch(false);
        return;
    }
    if (began)
        StartEntry = View.SelectedEntry();
    const EntryList& list = View.ItemEntries();
    const int found = Index.Find(list, list.Revision(), query, View.SelectedEntry(), step);
    SetNoMatch(found < 0);
    if (found >= 0)
        View.SelectEntry(found);
    else if (View.SelectedEntry() != StartEntry)
        View.SelectEntry(StartEntry); // nothing matches: the list stands where the find began
}

void FindController::SetNoMatch(bool noMatch) {
    if (noMatch == NoMatch)
        return;
    NoMatch = noMatch;
    View.ShowNoMatch(noMatch);
}

} // namespace window
