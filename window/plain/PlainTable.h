// The overview over plain data.
#pragma once

// The overview over plain data: one selection, the user's by click and arrow, each row drawn as
// three rows of pixels.
#include "window/TableControl.h"

#include <cstdint>
#include <vector>

namespace window::plain {

class PlainTable final : public TableControl {
  public:
    int SelectedRow() const override { return Selected; }
    void SelectRow(int index) override;

    // The user's selection: the click event runs, also for the row already selected.
    void SelectByUser(int index);
    // By the arrow keys: the click event runs when the selection moves; with nothing selected an
    // arrow selects the first row.
    void MoveSelection(bool down);
    // The row as drawn, `width` pixels wide: its background; its text, a pixel a character of its
    // cells in the ink of its state (two for a marked row, which is bold); the line under it,
    // in the text's colour where the game's capacity ends there.
    std::vector<uint32_t> Drawn(int index, int width) const;

  private:
    void RowChanged(int) override {}

    int Selected = -1;
};

} // namespace window::plain
