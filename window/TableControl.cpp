// The overview's rows: the slots, a heading and what the player wears.
#include "window/TableControl.h"

namespace window {

TableControl::TableControl() : Rows(TableRowCount) {}

void TableControl::SetRow(int index, TableRow row) {
    Rows.at(static_cast<size_t>(index)) = std::move(row);
    RowChanged(index);
}

void TableControl::SetLineAfter(int index) {
    const int before = LineRow;
    LineRow = index;
    if (before >= 0)
        RowChanged(before);
    if (index >= 0)
        RowChanged(index);
}

} // namespace window
