/*
 * Keeps a native list box and a vector of the same entries in their original bytes. Each change of
 * the entries goes to both, so entry i of the vector is row i of the control. Texts are read back
 * from the vector, while the selection lives in the control. Typed characters reach TypeAhead
 * through the replaced window procedure, mouse and arrow selections arrive from the parent through
 * Notified, and both end in OnClick.
 */
#include "platform/win32/ListBox.h"

#include "platform/Yield.h"
#include "platform/win32/Application.h"

#include <algorithm>

namespace platform::win32 {

namespace {
constexpr DWORD TypeAheadResetMs = 500;
const wchar_t* const ThisProperty = L"platform.TListBox";

// Compares only the first prefix.size() units of text, so "sw" matches "Sword". The size check
// keeps the comparison from reading past the end of a shorter text.
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix) {
    if (prefix.size() > text.size())
        return false;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data(),
                          static_cast<int>(prefix.size()), prefix.data(),
                          static_cast<int>(prefix.size())) == CSTR_EQUAL;
}
} // namespace

TListBox::TListBox(HWND parent, int id, int left, int top, int width, int height)
    : Window(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                             WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                             Scale(left), Scale(top), Scale(width), Scale(height), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr)),
      NativeProc(nullptr) {
    // The property must be in place before the procedure is replaced, since Subclassed finds its
    // object through it. It holds this address, so the object must stay where it is and outlive
    // the window.
    SetPropW(Window, ThisProperty, this);
    NativeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclassed)));
}

std::string TListBox::Get(int index) const {
    CheckGet(index);
    return Entries[static_cast<size_t>(index)];
}

void TListBox::Put(int index, const std::string& text) {
    CheckPut(index);
    ++Changes;
    const std::wstring shown = WideFromAnsi(text);
    // An index one past the last entry appends: with three entries, Put(3, text) adds a fourth.
    if (index == Count()) {
        Entries.push_back(text);
        SendMessageW(Window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        return;
    }
    Entries[static_cast<size_t>(index)] = text;
    // Replacing an entry keeps the selection and the scroll position.
    const int selected = SelectedPosition();
    // Both the selection and the top row are read before the deletion, which can change them.
    const LRESULT top = SendMessageW(Window, LB_GETTOPINDEX, 0, 0);
    SendMessageW(Window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(Window, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(Window, LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(shown.c_str()));
    // A selected value of -1 clears the selection. The top row is restored after this, because
    // selecting a row can scroll it into view.
    SendMessageW(Window, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(Window, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageW(Window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Window, nullptr, TRUE);
}

void TListBox::Clear() {
    ++Changes;
    Entries.clear();
    SendMessageW(Window, LB_RESETCONTENT, 0, 0);
}

// With 10000 texts the slices end at 4096, 8192 and 10000. Messages run between them, so handlers
// can see a partly filled list, and texts must stay unchanged until the return.
void TListBox::Assign(const std::vector<std::string>& texts) {
    // In slices with a yield between them: a data file's hundreds of thousands of lines, put at
    // once, would hold the window unpainted.
    constexpr size_t Slice = 4096;
    Clear();
    ++Changes;
    Entries.reserve(texts.size());
    // Reserves the control's memory in advance, at an estimated 32 bytes of text an entry.
    SendMessageW(Window, LB_INITSTORAGE, texts.size(), texts.size() * 32);
    for (size_t start = 0; start < texts.size(); start += Slice) {
        const size_t end = std::min(texts.size(), start + Slice);
        SendMessageW(Window, WM_SETREDRAW, FALSE, 0);
        for (size_t i = start; i < end; ++i) {
            Entries.push_back(texts[i]);
            const std::wstring shown = WideFromAnsi(texts[i]);
            SendMessageW(Window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        // Drawing is back on before the yield, so that the rows added so far can be painted.
        SendMessageW(Window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window, nullptr, TRUE);
        platform::YieldToMessageLoop();
    }
}

int TListBox::SelectedPosition() const {
    const LRESULT selected = SendMessageW(Window, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

// An index outside the entries clears the selection.
void TListBox::SelectPosition(int index) {
    // LB_SETCURSEL notifies nobody, so no click event runs.
    SendMessageW(Window, LB_SETCURSEL, index >= 0 && index < Count() ? index : -1, 0);
}

void TListBox::SetHorizontalExtent(int pixels) {
    SendMessageW(Window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Scale(pixels)), 0);
}

void TListBox::SetEntryHeight(int pixels) {
    SendMessageW(Window, LB_SETITEMHEIGHT, 0, MAKELPARAM(Scale(pixels), 0));
}

void TListBox::Notified(WORD code) {
    if (code == LBN_SELCHANGE && OnClick)
        OnClick();
}

bool TListBox::TypeAhead(wchar_t typed) {
    const DWORD now = GetTickCount();
    // Unsigned subtraction gives the right interval even when the tick count wraps to zero.
    if (now - TypedAt > TypeAheadResetMs)
        TypedText.clear();
    TypedText += typed;
    TypedAt = now;
    for (int i = 0; i < Count(); ++i) {
        if (!StartsWithIgnoringCase(WideFromAnsi(Entries[static_cast<size_t>(i)]), TypedText))
            continue;
        SelectPosition(i);
        if (OnClick)
            OnClick(); // the user's selection, made here rather than by the control
        return true;
    }
    return true; // no entry: the selection stays, as the control would leave it
}

LRESULT CALLBACK TListBox::Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TListBox*>(GetPropW(window, ThisProperty));
    // Control characters such as Backspace and Enter go on to the native procedure.
    if (message == WM_CHAR && wParam >= L' ' && self->TypeAhead(static_cast<wchar_t>(wParam)))
        return 0;
    // The last message a window gets: the property and the replacement procedure go here, and the
    // native one still handles the message.
    if (message == WM_NCDESTROY) {
        RemovePropW(window, ThisProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->NativeProc));
        return CallWindowProcW(self->NativeProc, window, message, wParam, lParam);
    }
    return CallWindowProcW(self->NativeProc, window, message, wParam, lParam);
}

} // namespace platform::win32
