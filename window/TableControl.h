// The overview over any toolkit.
#pragma once

// The overview on any toolkit: a table of the 96 slots, a heading, and what the player wears,
// one row a record, read from the editor's rows; its selection is a slot's.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace window {

inline constexpr int SlotRows = 96;
inline constexpr int HeadingRow = SlotRows; // "身上装备", then the worn records
inline constexpr int WornRows = 10;
inline constexpr int TableRowCount = SlotRows + 1 + WornRows;
inline constexpr int TableColumnCount = 4;
inline constexpr const char* TableColumns[TableColumnCount] = {"箱子号", "物品", "前缀", "数量"};
inline constexpr const char* WornHeading = "身上装备";
// The columns' widths in 96-dpi pixels, within the table's own 510; the amount takes the rest.
inline constexpr int TableColumnWidths[TableColumnCount] = {56, 190, 170, 70};

// A row as drawn, in catalogue text.
struct TableRow {
    std::array<std::string, TableColumnCount> Cells;
    bool Dimmed = false; // empty, or beyond what the game shows
    bool Marked = false; // Save will change it
    std::string Tip;     // its tip and, after its cells, what a screen reader hears of it
};

class TableControl {
  public:
    TableControl();
    virtual ~TableControl() = default;
    TableControl(const TableControl&) = delete;
    TableControl& operator=(const TableControl&) = delete;

    void SetRow(int index, TableRow row);
    const TableRow& Row(int index) const { return Rows.at(static_cast<size_t>(index)); }
    // The line under this row marks where the slots the game shows end; -1: none.
    void SetLineAfter(int index);
    int LineAfter() const { return LineRow; }
    static bool Selectable(int index) { return index >= 0 && index < SlotRows; }

    virtual int SelectedRow() const = 0;   // -1 when none is
    virtual void SelectRow(int index) = 0; // by the program, scrolled into view: no click event

    // Runs for every row the user selects, and for none the program selects.
    std::function<void()> OnClick;

  protected:
    // The row's look or text changed: the control draws it again.
    virtual void RowChanged(int index) = 0;
    void Clicked() {
        if (OnClick)
            OnClick();
    }

  private:
    std::vector<TableRow> Rows;
    int LineRow = -1;
};

} // namespace window
