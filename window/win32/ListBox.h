#pragma once

#include "window/ListControl.h"

#include <string>

#include <windows.h>

namespace window::win32 {

// A native list box with the list rules: one selection, entries in the order they are put, a
// fixed entry height, a horizontal scroll extent, type-ahead, and a click event for every
// selection the user makes and none the program makes. Its entries are a TEntryList; the control
// keeps only a count and the selection, and draws the entries decoded.
class TListBox : public TListControl {
  public:
    // A child of parent with the given control id, at a place in 96-dpi pixels.
    TListBox(HWND parent, int id, int left, int top, int width, int height);
    ~TListBox() override;
    TListBox(const TListBox&) = delete;
    TListBox& operator=(const TListBox&) = delete;

    HWND Handle() const { return Window; }
    int SelectedPosition() const override;
    void SelectPosition(int index) override;
    void SetHorizontalExtent(int pixels) override;
    void SetEntryHeight(int pixels) override;

    // The parent passes its notifications here: LBN_SELCHANGE is the user's selection.
    void Notified(WORD code);
    // The parent passes WM_DRAWITEM here: the control holds no text and draws none.
    void Draw(const DRAWITEMSTRUCT& item);
    // An entry as the control shows it.
    std::wstring Shown(int index) const;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void TypeAhead(wchar_t typed);
    void EntriesCleared() override;
    void EntriesAppended(int count) override;
    void EntryChanged(int index) override;
    void MarkChanged(int index) override;
    void SetCount();
    void RedrawEntry(int index);
    // The mouse moved over the list: the tip follows the entry under it.
    void Hovered(LPARAM at);
    void UpdateTip();
    HFONT BoldFont(HFONT font);
    // The line of the list's font, measured once a font.
    LineExtent Line();

    HWND Window;
    WNDPROC NativeProc;
    size_t AnnouncedCount = 0; // the count the control was last told
    bool Visible = false;      // as the control was last told, without asking the system
    HWND Tooltip = nullptr;    // made with the first mark
    int TipEntry = -1;         // the entry under the mouse
    HFONT BoldOf = nullptr;    // the font the bold one was made from
    HFONT Bold = nullptr;
    HFONT LineFont = nullptr;
    LineExtent LineOfFont;
    bool LineKnown = false;
};

} // namespace window::win32
