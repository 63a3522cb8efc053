#pragma once

#include "platform/Strings.h"

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::win32 {

// A native list box with the list rules: one selection, entries in the order they are put, a
// fixed entry height, a horizontal scroll extent, type-ahead over the text typed within 500 ms
// (matched from the top, as the other window does it), and a click event for every selection
// the user makes and none the program makes. Entries are held as the core's own bytes, so a text
// put in comes back unchanged; the control draws them decoded.
class TListBox : public platform::TStrings {
  public:
    // A child of parent with the given control id, at a place in 96-dpi pixels.
    TListBox(HWND parent, int id, int left, int top, int width, int height);
    TListBox(const TListBox&) = delete;
    TListBox& operator=(const TListBox&) = delete;

    HWND Handle() const { return Window; }

    int Count() const override { return static_cast<int>(Entries.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Clear() override;
    void Assign(const std::vector<std::string>& texts) override;
    std::vector<std::string> ToVector() const override { return Entries; }

    int SelectedPosition() const;   // -1 when nothing is selected
    void SelectPosition(int index); // by the program: no click event
    void SetHorizontalExtent(int pixels);
    void SetEntryHeight(int pixels);
    // Grows with every change of the entries, so that a reader knows when to look again.
    uint64_t Revision() const { return Changes; }

    // The user selected an entry.
    std::function<void()> OnClick;
    // The parent passes its notifications here: LBN_SELCHANGE is the user's selection.
    void Notified(WORD code);
    // The parent passes WM_DRAWITEM here: the control holds no text and draws none.
    void Draw(const DRAWITEMSTRUCT& item) const;
    // An entry as the control shows it.
    std::wstring Shown(int index) const;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool TypeAhead(wchar_t typed);
    void EntriesAdded();
    void SetCount();

    HWND Window;
    WNDPROC NativeProc;
    std::vector<std::string> Entries;
    uint64_t Changes = 0;
    size_t ControlCount = 0; // the count the control was last told
    bool Visible = false;    // as the control was last told, without asking the system
    std::wstring TypedText;
    DWORD TypedAt = 0;
};

} // namespace platform::win32
