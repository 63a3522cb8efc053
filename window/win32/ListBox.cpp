// A list box in native controls: an owner-drawn list view.
#include "window/win32/ListBox.h"

#include "platform/Clock.h"
#include "window/Colours.h"
#include "window/win32/Fonts.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace window::win32 {

namespace {
const wchar_t* const ThisProperty = L"window.TListBox";

// How far the font's line and the ink of its tallest characters reach from the baseline.
LineExtent LineOf(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    LineExtent line{metrics.tmAscent, metrics.tmDescent};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (wchar_t character : Wide(TallestCharacters)) {
        GLYPHMETRICS glyph{};
        if (GetGlyphOutlineW(screen, character, GGO_METRICS, &glyph, 0, nullptr, &identity) ==
            GDI_ERROR)
            continue;
        line.Above = std::max(line.Above, static_cast<int>(glyph.gmptGlyphOrigin.y));
        line.Below = std::max(line.Below, static_cast<int>(glyph.gmBlackBoxY) -
                                              static_cast<int>(glyph.gmptGlyphOrigin.y));
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return line;
}
} // namespace

TListBox::TListBox(HWND parent, int id, int left, int top, int width, int height)
    // Owner data: the control keeps a count and the selection, and asks for an entry's text only
    // when it or the system's accessibility needs it. Adding hundreds of thousands of strings to
    // a control one by one takes seconds; setting a count takes nothing.
    : Window(CreateWindowExW(
          WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
          WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
              LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
          Scale(left), Scale(top), Scale(width), Scale(height), parent,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr)),
      NativeProc(nullptr) {
    SendMessageW(Window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    SendMessageW(Window, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    FitColumn();
    SystemColoursChanged();
    SetPropW(Window, ThisProperty, this);
    NativeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

void TListBox::EntriesCleared() {
    // A control told of no entry holds none to delete (each call costs a millisecond under wine).
    if (AnnouncedCount == 0)
        return;
    SendMessageW(Window, LVM_DELETEALLITEMS, 0, 0);
    AnnouncedCount = 0;
}

void TListBox::EntriesAppended(int) {
    // A hidden list learns its count when it is shown: a catalogue is built entry by entry in a
    // hidden list, and any call to the system costs far more than the entry. The selection stays.
    if (Visible)
        SetCount();
}

void TListBox::EntryChanged(int index) {
    RedrawEntry(index);
}

void TListBox::MarkChanged(int index) {
    TipsWanted = true;
    if (Tooltip != nullptr && index == TipEntry)
        UpdateTip();
    RedrawEntry(index);
}

void TListBox::MakeTooltip() {
    // A tooltip of the list's own, over its whole client area; its text is the marked entry's
    // tip under the mouse. Made when the mouse first comes over a list with tips: a window
    // made under wine takes milliseconds, and a load marks its entries before anyone looks.
    Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, Window, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Window;
    tool.uId = 1;
    tool.rect = {0, 0, 0x7FFF, 0x7FFF};
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(Tooltip, TTM_SETMAXTIPWIDTH, 0, 0x7FFF);
    // In the list's own font, which has the entries' Chinese; the system's tip font may
    // not. The list has its final font by the time the mouse comes.
    SendMessageW(Tooltip, WM_SETFONT, static_cast<WPARAM>(SendMessageW(Window, WM_GETFONT, 0, 0)),
                 FALSE);
}

int TListBox::EntryAt(LPARAM at) const {
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    const auto entry =
        static_cast<int>(SendMessageW(Window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return entry >= 0 && entry < Held.Count() ? entry : -1;
}

void TListBox::Hovered(LPARAM at) {
    const int entry = EntryAt(at);
    if (entry == TipEntry)
        return;
    TipEntry = entry;
    SendMessageW(Tooltip, TTM_POP, 0, 0); // the next entry's tip comes after the usual pause
    UpdateTip();
}

void TListBox::UpdateTip() {
    // An empty text shows no tip.
    const std::wstring text = TipEntry >= 0 ? WideFromAnsi(TipOf(TipEntry)) : std::wstring();
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Window;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TListBox::RedrawEntry(int index) {
    if (!Visible || static_cast<size_t>(index) >= AnnouncedCount)
        return; // drawn anew when shown
    SendMessageW(Window, LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

void TListBox::SetCount() {
    const auto count = static_cast<size_t>(Held.Count());
    if (AnnouncedCount == count)
        return;
    AnnouncedCount = count;
    // The control's own changes of the selection and the focus are no clicks.
    const bool selecting = std::exchange(Selecting, true);
    SendMessageW(Window, LVM_SETITEMCOUNT, AnnouncedCount, LVSICF_NOSCROLL);
    // A list box's focus rectangle starts on its first entry, before anything is selected.
    if (count > 0 &&
        SendMessageW(Window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) < 0) {
        LVITEMW focus{};
        focus.stateMask = focus.state = LVIS_FOCUSED;
        SendMessageW(Window, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
    }
    Selecting = selecting;
}

std::wstring TListBox::Shown(int index) const {
    return WideFromAnsi(Held.Get(index));
}

void TListBox::Draw(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= Held.Count())
        return;
    // The control tells of the focus alone (ODA_FOCUS) without the entry's selection: that is
    // its own to ask.
    const bool selected =
        item.itemAction == ODA_FOCUS
            ? SendMessageW(Window, LVM_GETITEMSTATE, item.itemID, LVIS_SELECTED) != 0
            : (item.itemState & ODS_SELECTED) != 0;
    const bool marked = MarkTip(static_cast<int>(item.itemID)) != nullptr;
    const bool dimmed = IsDimmed(static_cast<int>(item.itemID));
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(item.hDC, TRANSPARENT);
    const Colour background = SystemColour(COLOR_WINDOW), ink = SystemColour(COLOR_WINDOWTEXT);
    SetTextColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                           : marked ? ColourRef(MarkColourOn(background, ink))
                           : dimmed ? ColourRef(DimmedColourOn(background, ink))
                                    : GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ normalFont = nullptr;
    if (marked)
        normalFont = SelectObject(
            item.hDC, Bold.Of(reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0))));
    // The line is centred in the entry, which is tall enough for it and for the ink of the
    // tallest characters: no glyph is cut at either end.
    TEXTMETRICW metrics{};
    GetTextMetricsW(item.hDC, &metrics);
    const LineExtent line = Line();
    RECT text = item.rcItem;
    text.left += 2;
    text.top += BaselineIn(item.rcItem.bottom - item.rcItem.top, line) - metrics.tmAscent;
    const std::wstring shown = Shown(static_cast<int>(item.itemID));
    HRGN clip = CreateRectRgnIndirect(&item.rcItem);
    SelectClipRgn(item.hDC, clip);
    DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
    SelectClipRgn(item.hDC, nullptr);
    DeleteObject(clip);
    if (normalFont != nullptr)
        SelectObject(item.hDC, normalFont);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

int TListBox::SelectedPosition() const {
    const_cast<TListBox*>(this)->SetCount();
    return static_cast<int>(
        SendMessageW(Window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TListBox::SelectPosition(int index) {
    SetCount();
    const bool selecting = std::exchange(Selecting, true);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(Window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), // every entry: none selected
                 reinterpret_cast<LPARAM>(&state));
    if (index >= 0 && index < Held.Count()) {
        // As a list box: the selected entry has the focus rectangle and is scrolled into view.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Window, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&state));
        SendMessageW(Window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    }
    Selecting = selecting;
}

void TListBox::SelectByUser(int index) {
    SelectPosition(index);
    Clicked(); // the user's selection, made here rather than by the control
}

void TListBox::SetHorizontalExtent(int pixels) {
    ExtentPixels = Scale(pixels);
    FitColumn();
}

void TListBox::FitColumn() {
    // The one column is the list's scroll extent, and spans the list where that is narrower, so
    // that a selected entry is filled across.
    RECT client{};
    GetClientRect(Window, &client);
    SendMessageW(Window, LVM_SETCOLUMNWIDTH, 0,
                 MAKELPARAM(std::max<int>(ExtentPixels, client.right), 0));
}

LineExtent TListBox::Line() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0));
    if (font != LineFont || !LineKnown) {
        LineFont = font;
        LineOfFont = LineOf(font);
        LineKnown = true;
    }
    return LineOfFont;
}

void TListBox::SetEntryHeight(int pixels) {
    // The bold of a marked entry reaches no further than the font it is made from.
    EntryPixels = FittedEntryHeight(Scale(pixels), Line());
    // An owner-drawn list view measures its entries when it is made and when its size changes:
    // it is told that its size changed, to the size it has.
    RECT place{};
    GetWindowRect(Window, &place);
    WINDOWPOS size{Window,
                   nullptr,
                   0,
                   0,
                   place.right - place.left,
                   place.bottom - place.top,
                   SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_NOZORDER};
    SendMessageW(Window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&size));
}

void TListBox::Measure(MEASUREITEMSTRUCT& item) const {
    if (EntryPixels > 0) // else the height the window gives a list before its own is set
        item.itemHeight = static_cast<UINT>(EntryPixels);
}

void TListBox::SystemColoursChanged() {
    SendMessageW(Window, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
}

LRESULT TListBox::Notified(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        // The entry's text for whoever asks: the system's accessibility among them.
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
            return 0;
        const std::wstring text =
            item.iItem >= 0 && item.iItem < Held.Count() ? Shown(item.iItem) : L"";
        const auto length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(text.data(), length, item.pszText);
        item.pszText[length] = L'\0';
        return 0;
    }
    case LVN_ITEMCHANGED: { // the keys that move the selection
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!Selecting && (change.uChanged & LVIF_STATE) != 0 &&
            (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0)
            Clicked();
        return 0;
    }
    case LVN_ODFINDITEMW:
        return -1; // type-ahead is the list's own, from the characters typed
    default:
        return 0;
    }
}

void TListBox::TypeAhead(wchar_t typed) {
    const int position = Held.TypeAhead(Utf8(std::wstring(1, typed)), platform::Now());
    if (position < 0)
        return; // no entry: the selection stays, as the control would leave it
    SelectByUser(position);
}

LRESULT CALLBACK TListBox::Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TListBox*>(GetPropW(window, ThisProperty));
    if (message == WM_CHAR && wParam >= L' ') {
        self->TypeAhead(static_cast<wchar_t>(wParam));
        return 0;
    }
    if (self->TipsWanted && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        if (self->Tooltip == nullptr)
            self->MakeTooltip();
        MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageW(self->Tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        if (message == WM_MOUSEMOVE)
            self->Hovered(lParam);
    }
    switch (message) {
    // The mouse as on a list box: a press selects the entry under it, also the one selected,
    // and dragging with the button down selects the entries it passes; a press below the last
    // entry selects nothing and clears nothing; the right button selects nothing.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        const int entry = self->EntryAt(lParam);
        if (entry >= 0) {
            SetCapture(window);
            self->SelectByUser(entry);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == window && (wParam & MK_LBUTTON) != 0) {
            const int entry = self->EntryAt(lParam);
            if (entry >= 0 && entry != self->SelectedPosition())
                self->SelectByUser(entry);
        }
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        SetFocus(window);
        return 0;
    case WM_KEYDOWN:
        // With nothing selected, as after a load, Down and Up select the first entry.
        if ((wParam == VK_DOWN || wParam == VK_UP) && self->SelectedPosition() < 0 &&
            self->Held.Count() > 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
            self->SelectByUser(0);
            return 0;
        }
        break;
    case WM_SIZE: {
        const LRESULT result = CallWindowProcW(self->NativeProc, window, message, wParam, lParam);
        self->FitColumn();
        return result;
    }
    case WM_SHOWWINDOW:
        self->Visible = wParam != 0;
        self->SetCount();
        break;
    case WM_NCDESTROY:
        RemovePropW(window, ThisProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->NativeProc));
        break;
    default:
        break;
    }
    return CallWindowProcW(self->NativeProc, window, message, wParam, lParam);
}

} // namespace window::win32
