#include "window/win32/ListBox.h"

#include "platform/Clock.h"
#include "window/Look.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"

#include <commctrl.h>

#include <algorithm>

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
    // A list box with no data of its own: it keeps a count and the selection, and the entries
    // are drawn from the entry list. Adding hundreds of thousands of strings to the control one
    // by one takes seconds; setting a count takes nothing.
    : Window(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                             WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NODATA,
                             Scale(left), Scale(top), Scale(width), Scale(height), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr)),
      NativeProc(nullptr) {
    SetPropW(Window, ThisProperty, this);
    NativeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

TListBox::~TListBox() {
    if (Bold != nullptr)
        DeleteObject(Bold);
}

void TListBox::EntriesCleared() {
    SendMessageW(Window, LB_RESETCONTENT, 0, 0);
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
    if (Tooltip == nullptr) {
        // A tooltip of the list's own, over its whole client area; its text is the marked
        // entry's tip under the mouse.
        Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, Window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = Window;
        tool.uId = 1;
        tool.rect = {0, 0, 0x7FFF, 0x7FFF};
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(Tooltip, TTM_SETMAXTIPWIDTH, 0, 0x7FFF);
        // In the list's own font, which has the entries' Chinese; the system's tip font may
        // not. Marks come after a load, once the list has its final font.
        SendMessageW(Tooltip, WM_SETFONT,
                     static_cast<WPARAM>(SendMessageW(Window, WM_GETFONT, 0, 0)), FALSE);
    }
    if (index == TipEntry)
        UpdateTip();
    RedrawEntry(index);
}

void TListBox::Hovered(LPARAM at) {
    const LRESULT hit = SendMessageW(Window, LB_ITEMFROMPOINT, 0, at);
    const int entry = HIWORD(hit) != 0 ? -1 : static_cast<int>(LOWORD(hit));
    if (entry == TipEntry)
        return;
    TipEntry = entry;
    SendMessageW(Tooltip, TTM_POP, 0, 0); // the next entry's tip comes after the usual pause
    UpdateTip();
}

void TListBox::UpdateTip() {
    const std::string* tip = TipEntry >= 0 ? MarkTip(TipEntry) : nullptr;
    // An empty text shows no tip.
    const std::wstring text = tip != nullptr ? WideFromAnsi(*tip) : std::wstring();
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Window;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

HFONT TListBox::BoldFont(HFONT font) {
    if (font != BoldOf || Bold == nullptr) {
        if (Bold != nullptr)
            DeleteObject(Bold);
        LOGFONTW face{};
        GetObjectW(font, sizeof face, &face);
        face.lfWeight = FW_BOLD;
        Bold = CreateFontIndirectW(&face);
        BoldOf = font;
    }
    return Bold;
}

void TListBox::RedrawEntry(int index) {
    if (!Visible || static_cast<size_t>(index) >= AnnouncedCount)
        return; // drawn anew when shown
    RECT entry{};
    if (SendMessageW(Window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&entry)) != LB_ERR)
        InvalidateRect(Window, &entry, TRUE);
}

void TListBox::SetCount() {
    const auto count = static_cast<size_t>(EntryList.Count());
    if (AnnouncedCount == count)
        return;
    AnnouncedCount = count;
    SendMessageW(Window, LB_SETCOUNT, AnnouncedCount, 0);
}

std::wstring TListBox::Shown(int index) const {
    return WideFromAnsi(EntryList.Get(index));
}

void TListBox::Draw(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= EntryList.Count())
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool marked = MarkTip(static_cast<int>(item.itemID)) != nullptr;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                           : marked ? ColourRef(MarkColourOn(SystemColour(COLOR_WINDOW),
                                                             SystemColour(COLOR_WINDOWTEXT)))
                                    : GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ normalFont = nullptr;
    if (marked)
        normalFont = SelectObject(
            item.hDC, BoldFont(reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0))));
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
    const LRESULT selected = SendMessageW(Window, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void TListBox::SelectPosition(int index) {
    SetCount();
    // LB_SETCURSEL notifies nobody, so no click event runs.
    SendMessageW(Window, LB_SETCURSEL,
                 static_cast<WPARAM>(index >= 0 && index < EntryList.Count() ? index : -1), 0);
}

void TListBox::SetHorizontalExtent(int pixels) {
    SendMessageW(Window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Scale(pixels)), 0);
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
    SendMessageW(Window, LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(FittedEntryHeight(Scale(pixels), Line()), 0));
}

void TListBox::Notified(WORD code) {
    if (code == LBN_SELCHANGE)
        Clicked();
}

void TListBox::TypeAhead(wchar_t typed) {
    const int position = EntryList.TypeAhead(Utf8(std::wstring(1, typed)), platform::Now());
    if (position < 0)
        return; // no entry: the selection stays, as the control would leave it
    SelectPosition(position);
    Clicked(); // the user's selection, made here rather than by the control
}

LRESULT CALLBACK TListBox::Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TListBox*>(GetPropW(window, ThisProperty));
    if (message == WM_CHAR && wParam >= L' ') {
        self->TypeAhead(static_cast<wchar_t>(wParam));
        return 0;
    }
    if (self->Tooltip != nullptr && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageW(self->Tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        if (message == WM_MOUSEMOVE)
            self->Hovered(lParam);
    }
    if (message == WM_SHOWWINDOW) {
        self->Visible = wParam != 0;
        self->SetCount();
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(window, ThisProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->NativeProc));
    }
    return CallWindowProcW(self->NativeProc, window, message, wParam, lParam);
}

} // namespace window::win32
