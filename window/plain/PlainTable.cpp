// The overview over plain data.
#include "window/plain/PlainTable.h"

#include "platform/Ansi.h"
#include "platform/Unicode.h"
#include "window/Colours.h"
#include "window/plain/PlainList.h"

#include <algorithm>

namespace window::plain {

void PlainTable::SelectRow(int index) {
    Selected = index >= 0 && index < TableRowCount ? index : -1;
}

void PlainTable::SelectByUser(int index) {
    if (index < 0 || index >= TableRowCount)
        return;
    Selected = index;
    Clicked();
}

void PlainTable::MoveSelection(bool down) {
    // With nothing selected, either direction selects row 0. At the first or last row the clamp
    // gives the same row, and no click event runs.
    const int next = Selected < 0 ? 0
                     : down       ? std::min(TableRowCount - 1, Selected + 1)
                                  : std::max(0, Selected - 1);
    if (next != Selected)
        SelectByUser(next);
}

std::vector<uint32_t> PlainTable::Drawn(int index, int width) const {
    // Throws std::out_of_range for an index outside the table.
    const TableRow& row = Row(index);
    const auto pixel = [](Colour colour) {
        return static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue);
    };
    const Colour background{0xFF, 0xFF, 0xFF}, text{0, 0, 0}; // its own colours
    const bool selected = index == Selected;
    // Selection hides a mark, and a mark hides dimming, as in PlainList.
    const uint32_t ink = selected     ? PlainList::HighlightedInk
                         : row.Marked ? pixel(MarkColourOn(background, text))
                         : row.Dimmed ? pixel(DimmedColourOn(background, text))
                                      : PlainList::Ink;
    const uint32_t fill = selected ? PlainList::Highlight : PlainList::Background;
    const auto size = static_cast<size_t>(width);
    // Three bands of `width` pixels, one after another: at width 10, 0 to 9 stay fill, 10 to 19
    // hold the text and 20 to 29 the line, if any.
    std::vector<uint32_t> pixels(3 * size, fill);
    size_t characters = 0;
    // The cells' lengths are added up, so their ink runs on without gaps between columns.
    for (const std::string& cell : row.Cells)
        characters += platform::Utf8ToUtf16(platform::AnsiToUtf8(cell)).size();
    // The cap keeps long text inside the middle band; beyond it the ink would look like the line
    // below.
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(size),
                std::min(size, characters * (row.Marked ? 2 : 1)), ink);
    // Drawn in plain ink whatever the row's state, so the line shows under a selected row too.
    if (LineAfter() == index)
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(2 * size), pixels.end(),
                  PlainList::Ink);
    return pixels;
}

} // namespace window::plain
