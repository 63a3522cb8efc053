// A list box in native controls.
#pragma once

#include "window/ListControl.h"

#include <string>

#include "window/win32/Fonts.h"

#include <windows.h>

#include <commctrl.h>

namespace window::win32 {

// A list with the list box's rules: one selection, entries in the order they are put, a fixed
// entry height, a horizontal scroll extent, type-ahead, and a click event for every selection the
// user makes and none the program makes. It is a list view in report view with owner data and no
// header, drawn as a list box: it keeps only a count and the selection, its entries are a
// EntryList, and it asks the list for each entry's text, so that the system's accessibility can
// read every entry without the control holding hundreds of thousands of strings.
class TListBox : public ListControl {
  public:
    // A child of parent with the given control id, at a place in 96-dpi pixels.
    TListBox(HWND parent, int id, int left, int top, int width, int height);
    TListBox(const TListBox&) = delete;
    TListBox& operator=(const TListBox&) = delete;

    HWND Handle() const { return Window; }
    int SelectedPosition() const override;
    void SelectPosition(int index) override;
    void SetHorizontalExtent(int pixels) override;
    void SetEntryHeight(int pixels) override;

    // The parent passes the control's WM_NOTIFY here: the entries' texts and the user's
    // selections.
    LRESULT Notified(const NMHDR& header);
    // The parent passes WM_MEASUREITEM here: the entries' height in screen pixels.
    void Measure(MEASUREITEMSTRUCT& item) const;
    // The parent passes WM_DRAWITEM here.
    void Draw(const DRAWITEMSTRUCT& item);
    // The parent passes WM_SYSCOLORCHANGE here: the space below the entries follows the system.
    void SystemColoursChanged();
    // An entry as the control shows it.
    std::wstring Shown(int index) const;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void TypeAhead(wchar_t typed);
    void SelectByUser(int index);
    // The entry under a point of the client area, -1 where there is none.
    int EntryAt(LPARAM at) const;
    void EntriesCleared() override;
    void EntriesAppended(int count) override;
    void EntryChanged(int index) override;
    void MarkChanged(int index) override;
    void SetCount();
    void FitColumn();
    void RedrawEntry(int index);
    // The mouse moved over the list: the tip follows the entry under it.
    void MakeTooltip();
    void Hovered(LPARAM at);
    void UpdateTip();
    // The line of the list's font, measured once a font.
    LineExtent Line();

    HWND Window;
    WNDPROC NativeProc;
    size_t AnnouncedCount = 0; // the count the control was last told
    bool Visible = false;      // as the control was last told, without asking the system
    bool Selecting = false;    // the program is selecting: no click event
    int EntryPixels = 0;       // the entries' height, once set
    int ExtentPixels = 0;      // how far the list scrolls sideways, once set
    HWND Tooltip = nullptr;    // made when the mouse first comes over an entry with a tip
    bool TipsWanted = false;   // an entry has had a mark or a note
    int TipEntry = -1;         // the entry under the mouse
    BoldFont Bold;
    HFONT LineFont = nullptr;
    LineExtent LineOfFont;
    bool LineKnown = false;
};

} // namespace window::win32
