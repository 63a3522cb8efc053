#pragma once

#include "window/EntryList.h"

#include <functional>
#include <map>
#include <string>

namespace window {

// What the window needs of a list box on any toolkit: its entries, which tell the control what
// changed, the selection, its sizes, marks, and the click event.
class TListControl : protected TEntryListObserver {
  public:
    TEntryList& Entries() { return EntryList; }
    const TEntryList& Entries() const { return EntryList; }
    virtual int SelectedPosition() const = 0;   // -1 when nothing is selected
    virtual void SelectPosition(int index) = 0; // by the program: no click event
    // In pixels at 96 dpi: how far the list scrolls sideways, and each entry's height.
    virtual void SetHorizontalExtent(int pixels) = 0;
    virtual void SetEntryHeight(int pixels) = 0;

    // A marked entry is drawn apart, its text unchanged, and shows its tip (catalogue text) while
    // the mouse rests on it.
    void SetMark(int index, std::string tip);
    void ClearMark(int index);
    // Null when the entry is not marked.
    const std::string* MarkTip(int index) const;

    // Runs for every selection the user makes, and for none the program makes.
    std::function<void()> OnClick;

  protected:
    // The entry's look changed: the control draws it again.
    virtual void MarkChanged(int index) = 0;
    // The toolkit's list calls it when the user has selected an entry.
    void Clicked() {
        if (OnClick)
            OnClick();
    }

    TEntryList EntryList{this};

  private:
    std::map<int, std::string> Marks;
};

} // namespace window
