// The overview in native controls.
#pragma once

// The overview in native controls: a list view in report view with owner data, its header the
// columns', which asks the table for each cell's text, so that the system's accessibility reads
// every cell.
#include "window/TableControl.h"

#include "window/win32/Fonts.h"

#include <windows.h>

#include <commctrl.h>

namespace window::win32 {

class TTable : public TableControl {
  public:
    // A child of parent with the given control id, at a place in 96-dpi pixels.
    TTable(HWND parent, int id, int left, int top, int width, int height);
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    HWND Handle() const { return Window; }
    int SelectedRow() const override;
    void SelectRow(int index) override;
    // The parent passes the control's WM_NOTIFY here: the cells' texts and look, the tips, the
    // user's selections.
    LRESULT Notified(const NMHDR& header);
    // After a change of size: the names share the width; the number and the amount keep theirs.
    void FitColumns();
    // The parent passes WM_SYSCOLORCHANGE here.
    void SystemColoursChanged();

  private:
    void RowChanged(int index) override;
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);

    HWND Window;
    bool Selecting = false; // the program is selecting: no click event
    BoldFont Bold;
};

} // namespace window::win32
