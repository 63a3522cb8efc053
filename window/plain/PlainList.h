// A list box over plain data.
#pragma once

#include "window/ListControl.h"

#include <cstdint>
#include <vector>

namespace window::plain {

// A list box over plain data: one selection, the user's selections by click, arrow and typed
// text, and each entry drawn as a row of pixels, one a character.
class PlainList final : public ListControl {
  public:
    static constexpr uint32_t Background = 0xFFFFFF, Ink = 0x000000, Highlight = 0x3399FF,
                              HighlightedInk = 0xFFFFFF;

    int SelectedPosition() const override { return Selected; }
    void SelectPosition(int index) override;
    void SetHorizontalExtent(int) override {}
    void SetEntryHeight(int) override {}

    // The user's selection: the click event runs, also for the entry already selected.
    void SelectByUser(int index);
    // By the arrow keys, Home and End: the click event runs when the selection moves. With
    // nothing selected an arrow selects the first entry.
    enum class Move { Up, Down, Home, End };
    void MoveSelection(Move move);
    void Typed(const std::string& utf8);
    // The entry as drawn: a pixel a character in the ink of its state, two for a marked entry,
    // which is drawn bold in the mark colour; the row filled to `width` with its background.
    std::vector<uint32_t> Drawn(int index, int width) const;

  private:
    void EntriesCleared() override { Selected = -1; }
    void EntriesAppended(int) override {}
    void EntryChanged(int) override {}
    void MarkChanged(int) override {}

    int Selected = -1;
};

} // namespace window::plain
