// A list control over any toolkit: entries, selection, marks and tips.
#pragma once

#include "window/EntryList.h"

#include <functional>
#include <map>
#include <string>

namespace window {

// Said of a marked entry to a screen reader, before its tip: that Save will change it.
inline constexpr const char* ChangedNote = "已修改，";

// What a list's font reaches above its baseline and below it, in screen pixels: its ascent and
// descent, or the ink of the tallest characters where that goes further.
struct LineExtent {
    int Above = 0, Below = 0;
};
// The characters whose ink reaches furthest in the catalogues' texts: the tallest Chinese and
// the Latin descenders.
inline constexpr const char* TallestCharacters = "箭马gy";
// An entry's height in screen pixels: the table's row where the line fits in it, the line's own
// where it does not, so that no glyph is cut.
constexpr int FittedEntryHeight(int rowPixels, LineExtent line) {
    return line.Above + line.Below <= rowPixels ? rowPixels : line.Above + line.Below;
}
// Where the line's baseline lies in an entry of that height: the line centred in it.
constexpr int BaselineIn(int entryHeight, LineExtent line) {
    return (entryHeight - line.Above - line.Below) / 2 + line.Above;
}

// What the window needs of a list box on any toolkit: its entries, which tell the control what
// changed, the selection, its sizes, marks, and the click event.
class ListControl : protected EntryListObserver {
  public:
    EntryList& Entries() { return Held; }
    const EntryList& Entries() const { return Held; }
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
    // A dimmed entry is drawn fainter, and its note (catalogue text) is part of its tip and of
    // what a screen reader hears.
    void SetDimmed(int index, std::string note);
    void ClearDimmed(int index);
    bool IsDimmed(int index) const { return Notes.count(index) != 0; }
    // What the entry's tip shows: its mark's tip and its note; empty for neither.
    std::string TipOf(int index) const;
    // What the entry stands for (catalogue text), for a screen reader; none by default.
    void SetDescription(int index, std::string description);
    // The entry for a screen reader (catalogue text): its description, and that it is marked,
    // with its tip.
    std::string AccessibleDescription(int index) const;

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

    EntryList Held{this}; // the entries the control shows

  private:
    std::map<int, std::string> Marks;
    std::map<int, std::string> Notes;
    std::map<int, std::string> Descriptions;
};

} // namespace window
