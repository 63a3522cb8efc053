// The Win32 window: the shared scenarios' driver, through its controls' own messages as a user's
// input reaches them, and what only this toolkit has. Needs a display (under wine: Xvfb).
#include "WindowScenarios.h"

#include "FormAccess.h"
#include "demo/DemoGame.h"
#include "editor/Messages.h"
#include "platform/Files.h"
#include "window/win32/Dialogs.h"
#include "window/win32/Fonts.h"
#include "window/win32/MessageLoop.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"
#include "window/win32/Unit1.h"

#include <algorithm>
#include <map>

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

using window::win32::Scale;
using window::win32::WindowText;

namespace window_test {

namespace {

// Returns the clipboard's text as UTF-8, or an empty string when the clipboard can't be opened or
// holds no Unicode text. The handle from GetClipboardData stays the clipboard's property, so it is
// locked and unlocked but not freed, and the text is copied out before the unlock.
std::string ClipboardTextOf(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = window::win32::Utf8(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Runs the message loop until nothing waits, then returns instead of blocking. Messages go through
// the window's own Dispatch, so the tests take the same route as the running program. Paints and
// due timers are handed out here too, once the posted messages are gone.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        window::win32::Dispatch(message);
}

// A key as the message loop receives it from the keyboard, with the modifiers held.
void SendKey(HWND target, WPARAM key, std::initializer_list<int> held = {}) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE saved[256];
    std::copy(std::begin(state), std::end(state), saved);
    // The high bit of a key's byte means that it is down. Setting it in the thread's keyboard
    // state makes GetKeyState report the modifier as held while the messages below are handled.
    for (int modifier : held)
        state[modifier] = 0x80;
    SetKeyboardState(state);
    // Dispatched directly and not posted, so the key is handled while the altered keyboard state
    // is still in force. The state is put back only after the key-up, and before Pump runs
    // anything else.
    MSG down{target, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    window::win32::Dispatch(down);
    // The low word is a repeat count of 1. The two top bits say that the key was down before and
    // is now being released, as a real WM_KEYUP does.
    MSG up{target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), GetTickCount(), {}};
    window::win32::Dispatch(up);
    SetKeyboardState(saved);
    Pump();
}

// The tooltip of the list's own (its tool is the list), made when the mouse first comes over a
// list with a marked or dimmed entry; none before.
HWND TipWindowOf(HWND list) {
    // EnumThreadWindows takes a plain function pointer, so the lambda can't capture. This struct
    // carries the wanted list in and the found window out through the LPARAM.
    struct Search {
        HWND List, Found = nullptr;
    } search{list};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM into) {
            auto& wanted = *reinterpret_cast<Search*>(into);
            wchar_t windowClass[32] = {};
            GetClassNameW(window, windowClass, 32);
            if (std::wstring(windowClass) != TOOLTIPS_CLASSW)
                return TRUE;
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // Asks for the first tool only, which is enough for a tip that serves one list.
            // Comparing the tool's window tells this tip from other tooltips of the same thread.
            if (SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) &&
                tool.hwnd == wanted.List) {
                wanted.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The text the list's tooltip holds for the entry under the mouse (its one tool); empty when it
// has none.
std::string TipTextOf(HWND list) {
    HWND tip = TipWindowOf(list);
    if (tip == nullptr)
        return {};
    wchar_t text[1024] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list;
    // A tool is identified by its window and id together, so this must be the id under which the
    // list registers its tool. With another id the text would stay empty.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return window::win32::Utf8(text);
}

// An entry's rectangle in its list's client area, as the control gives it.
RECT EntryPlace(HWND list, int index) {
    RECT entry{};
    // LVM_GETITEMRECT reads the wanted part of the entry from the left field before it overwrites
    // the rectangle, so this must be set before each call.
    entry.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&entry));
    return entry;
}

// Measures entry 0 for the whole list, as the entries of a report list share one height. The list
// needs at least one entry.
int EntryHeightOf(HWND list) {
    const RECT entry = EntryPlace(list, 0);
    return entry.bottom - entry.top;
}

RECT PlaceIn(HWND control, HWND parent) {
    RECT place{};
    GetWindowRect(control, &place);
    // A RECT is two points in a row, hence the count of 2. A null source window stands for the
    // screen, so both corners move from screen to parent client coordinates in one call.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A system colour as 0xRRGGBB.
uint32_t RgbOf(COLORREF colour) {
    // A COLORREF holds red in its lowest byte, the reverse of 0xRRGGBB. For example, RGB(0xFF,
    // 0xD0, 0x10) is 0x10D0FF as a COLORREF and comes out here as 0xFFD010.
    return static_cast<uint32_t>(GetRValue(colour)) << 16 |
           static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

// A window's pixels in a rectangle of its client area, each 0xRRGGBB.
std::vector<uint32_t> PixelsOf(HWND window, RECT area) {
    // Any pending paint is done first, or the pixels would show the state before the last change.
    // The result runs row by row from the top left. A pixel outside the visible window reads as
    // CLR_INVALID, which RgbOf turns into 0xFFFFFF, so callers pass areas that are in view.
    UpdateWindow(window);
    std::vector<uint32_t> pixels;
    HDC dc = GetDC(window);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(RgbOf(GetPixel(dc, x, y)));
    ReleaseDC(window, dc);
    return pixels;
}

// The step that AtNextTurn has waiting, or null. A timer callback gets no data of its own, so the
// step reaches it through this pointer, which aims at the driver's Step member.
std::function<void()>* NextTurn = nullptr;

// The system's colours of a window and its text, light as Windows gives them and dark as a
// dark or high-contrast scheme does; each put back once the test is over.
class SystemColours {
  public:
    SystemColours(COLORREF window, COLORREF text) {
        // Both old colours are read before either is set. SetSysColors changes the whole desktop
        // and not only this process, so the destructor has to undo it.
        Saved[0] = GetSysColor(COLOR_WINDOW);
        Saved[1] = GetSysColor(COLOR_WINDOWTEXT);
        const COLORREF wanted[] = {window, text};
        SetSysColors(2, Indices, wanted);
    }
    ~SystemColours() { SetSysColors(2, Indices, Saved); }
    // Not copyable, since a copy's destructor would put the old colours back while the other
    // object still counts on its own.
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;

  private:
    // Saved uses the same order as these indices, so both arrays can go to SetSysColors as they
    // are.
    static constexpr INT Indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    COLORREF Saved[2] = {};
};

// Carries out the scenarios' steps on a real TForm1. Most actions send or dispatch a message to a
// control and then call Pump, so what the control posted in response has also been handled when
// the action returns. Form is null until Open, and methods that reach the window or its controls
// need it open.
class Win32Driver : public WindowDriver {
  public:
    std::unique_ptr<TForm1> Form;
    // Owns the waiting step, since NextTurn only points here. It has to stay alive until the timer
    // has fired.
    std::function<void()> Step;

    ~Win32Driver() override {
        // The window goes first, while the test's colours still apply, and the colours follow.
        // Pump then clears the messages both leave behind, so the next test doesn't receive them.
        Form.reset();
        Colours.reset();
        Pump();
    }
    std::optional<SystemColours> Colours; // the desktop's own back with the driver
    // Looks the control up by its id on each call and keeps no handle, so it depends on the
    // controls being direct children of the form.
    HWND Handle(ControlId id) const {
        return GetDlgItem(Form->Handle, window::win32::ControlIdOf(id));
    }
    // The cast is unchecked, so the id must be one of the list boxes. The overview, ListView1, is
    // another type and is reached through FormAccess::Table, as Selected does.
    window::win32::TListBox& List(ControlId id) const {
        return static_cast<window::win32::TListBox&>(window::FormAccess::List(*Form, id));
    }

    void Open(const std::string& gameFolder) override {
        Form = std::make_unique<TForm1>(gameFolder);
        // Lifted before the window is shown, so that no yield is throttled even in work started by
        // the first messages.
        window::FormAccess::RunEveryYield(*Form);
        Form->Show();
        Pump();
    }
    // Sent and not posted, so the form has already accepted or refused the close when this
    // returns. The TForm1 object stays either way, and IsOpen asks about the window itself.
    void Close() override { SendMessageW(Form->Handle, WM_CLOSE, 0, 0); }
    bool IsOpen() override { return Form->Handle != nullptr && IsWindow(Form->Handle); }
    std::string Title() override { return WindowText(Form->Handle); }
    std::string ApplicationTitle() override {
        return window::DefaultApplicationTitle(platform::ExecutablePath());
    }
    int Scaled(int pixels) override { return Scale(pixels); }
    Place PlaceOf(ControlId control) override {
        const RECT place = PlaceIn(Handle(control), Form->Handle);
        return {place.left, place.top, place.right - place.left, place.bottom - place.top};
    }
    bool Visible(ControlId control) override { return IsWindowVisible(Handle(control)) != 0; }
    bool Enabled(ControlId control) override { return IsWindowEnabled(Handle(control)) != 0; }
    std::string Text(ControlId control) override { return WindowText(Handle(control)); }
    void SetText(ControlId box, const std::string& text) override {
        // Replaces the whole text in one step, whereas Type delivers it a character at a time.
        SetWindowTextW(Handle(box), platform::windows::Wide(text).c_str());
        Pump();
    }
    void Click(ControlId button) override {
        // The click's handler runs inside this call. If it opens a modal box, the call returns
        // only after that box is answered, so the answer has to be arranged beforehand.
        SendMessageW(Handle(button), BM_CLICK, 0, 0);
        Pump();
    }
    // A press of the mouse on an entry, as the list box itself takes it; on the overview's row,
    // the selection as the list view reports a click's.
    void ClickEntry(ControlId list, int index) override {
        HWND box = Handle(list);
        if (list == ControlId::ListView1) {
            SetFocus(box);
            // Item -1 addresses all rows. With a state of zero under the LVIS_SELECTED mask this
            // clears the old selection, so only the row set next is selected.
            LVITEMW state{};
            state.stateMask = LVIS_SELECTED;
            SendMessageW(box, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&state));
            state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(box, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&state));
            Pump();
            return;
        }
        // The press below is given as a point, so the entry must be scrolled into the client area
        // first. FALSE asks for the whole entry to be visible, not just part of it.
        SendMessageW(box, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        const RECT entry = EntryPlace(box, index);
        // A point a little in from the left edge and halfway down the entry, with x in the low
        // word and y in the high word. For an entry from 26 to 39, y is 32.
        const LPARAM at = MAKELPARAM(entry.left + 5, (entry.top + entry.bottom) / 2);
        SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(box, WM_LBUTTONUP, 0, at);
        Pump();
    }
    void Focus(ControlId control) override { SetFocus(Handle(control)); }
    std::optional<ControlId> Focused() override {
        for (const auto& control : window::layout::Controls)
            if (Handle(control.Id) == GetFocus())
                return control.Id;
        return std::nullopt;
    }
    void Press(ControlId target, Key key, Held held) override {
        // A letter's virtual key code is its capital's character code, hence 'C' and the like. A
        // key that isn't in this table makes at() throw, so a new Key needs a line here.
        static const std::map<Key, WPARAM> keys{{Key::Tab, VK_TAB},
                                                {Key::Down, VK_DOWN},
                                                {Key::End, VK_END},
                                                {Key::Home, VK_HOME},
                                                {Key::Return, VK_RETURN},
                                                {Key::Escape, VK_ESCAPE},
                                                {Key::Delete, VK_DELETE},
                                                {Key::F3, VK_F3},
                                                {Key::C, 'C'},
                                                {Key::F, 'F'},
                                                {Key::V, 'V'},
                                                {Key::Y, 'Y'},
                                                {Key::Z, 'Z'}};
        switch (held) {
        case Held::Nothing:
            return SendKey(Handle(target), keys.at(key));
        case Held::Shift:
            return SendKey(Handle(target), keys.at(key), {VK_SHIFT});
        case Held::Control:
            return SendKey(Handle(target), keys.at(key), {VK_CONTROL});
        case Held::ControlShift:
            return SendKey(Handle(target), keys.at(key), {VK_CONTROL, VK_SHIFT});
        }
    }
    void Type(ControlId target, const std::string& utf8) override {
        // Sends one WM_CHAR per UTF-16 unit, so a character outside the basic plane arrives as two
        // messages in a row. There is no WM_KEYDOWN, so what a control does on key-down is reached
        // through Press instead.
        for (wchar_t c : platform::windows::Wide(utf8)) {
            MSG typed{Handle(target), WM_CHAR, c, 1, GetTickCount(), {}};
            window::win32::Dispatch(typed);
        }
        Pump();
    }
    void AtNextTurn(std::function<void()> step) override {
        Step = std::move(step);
        NextTurn = &Step;
        // A timer without a window is delivered by whichever loop of this thread runs next, even
        // one inside a yield or a modal box. That lets a step act in the middle of a call that
        // hasn't returned.
        SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
            // Timers repeat until they are killed. The id comes from the callback's argument, as
            // the system chose it. Clearing NextTurn before the step runs makes sure that step is
            // started once.
            KillTimer(nullptr, timer);
            if (NextTurn != nullptr)
                std::exchange(NextTurn, nullptr)->operator()();
        });
    }
    const platform::TStrings& Entries(ControlId list) override { return List(list).Entries(); }
    std::string EntryShown(ControlId list, int index) override {
        return platform::windows::Utf8(List(list).Shown(index));
    }
    RECT EntryRect(ControlId list, int index) {
        HWND box = Handle(list);
        RECT entry{}, client{};
        GetClientRect(box, &client);
        // The first pass takes the entry where it is and returns if it lies wholly in view.
        // Otherwise the list scrolls and the second pass measures again. With a client height of
        // 100, an entry at 130 to 143 fails the first pass and is read anew after scrolling. The
        // second result is taken as it is, so an entry taller than the list can't cause an endless
        // loop.
        for (bool scrolled : {false, true}) {
            entry = EntryPlace(box, index);
            if (scrolled || (entry.top >= client.top && entry.bottom <= client.bottom))
                break;
            SendMessageW(box, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE); // into view
        }
        return entry;
    }
    int InkHeight(ControlId id) override {
        // The line and the ink of the tallest characters, as the font measures them.
        const HWND control = Handle(id);
        HDC dc = GetDC(control);
        // A fresh DC carries the system's default font, so the control's own must be selected or
        // the wrong one would be measured. It belongs to the control and isn't deleted here; the
        // previous font goes back before the DC is released.
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The font's stated ascent and descent are the starting point, and each glyph can only
        // enlarge them. Both are distances from the baseline, so their sum is the height needed.
        int above = metrics.tmAscent, below = metrics.tmDescent;
        // GetGlyphOutline wants a matrix even for metrics alone. Each FIXED is a fraction and then
        // a whole part, so {0, 1} is 1.0 and this one leaves the glyph unchanged.
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        for (wchar_t character : std::wstring(L"\u7BAD\u9A6Cgy")) { // 箭马gy
            GLYPHMETRICS glyph{};
            if (GetGlyphOutlineW(dc, character, GGO_METRICS, &glyph, 0, nullptr, &identity) ==
                GDI_ERROR)
                continue;
            // The origin's y is the glyph's top above the baseline, and the rest of its box hangs
            // below. A box 14 high with its origin at 11 has 11 above and 3 below. A glyph that
            // gives GDI_ERROR is skipped, which leaves the font's own metrics in charge.
            above = std::max(above, static_cast<int>(glyph.gmptGlyphOrigin.y));
            below = std::max(below, static_cast<int>(glyph.gmBlackBoxY) -
                                        static_cast<int>(glyph.gmptGlyphOrigin.y));
        }
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        return above + below;
    }
    // For a list box the room is the height of one entry, since its client area holds many lines.
    // For another control it is the whole client height. The result is in pixels, like
    // InkHeight's.
    int LineRoom(ControlId id) override {
        if (id == ControlId::ListBox1 || id == ControlId::ListBox2 || id == ControlId::ListBox3)
            return EntryHeightOf(Handle(id));
        RECT room{};
        GetClientRect(Handle(id), &room);
        return room.bottom - room.top;
    }
    bool SetThemeColours(uint32_t background, uint32_t text) override {
        const auto colour = [](uint32_t rgb) {
            return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        };
        // Puts the desktop's own colours back before the new object saves what it finds. Otherwise
        // a second call in one test would save the first call's colours as the ones to restore.
        Colours.reset();
        Colours.emplace(colour(background), colour(text));
        // RDW_UPDATENOW repaints the form and its children before the call returns, so pixels read
        // next already have the new colours.
        RedrawWindow(Form->Handle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return true;
    }
    std::vector<uint32_t> DrawnFieldText(ControlId id) override {
        HWND field = Handle(id);
        RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT inside{};
        GetClientRect(field, &inside);
        inside.right /= 2; // its text, not its end
        return PixelsOf(field, inside);
    }
    EntryImage DrawnEntry(ControlId list, int index) override {
        HWND box = Handle(list);
        RECT entry = EntryRect(list, index);
        // Only the first 60 scaled pixels are taken. The same width is returned with the pixels,
        // since they come as one flat run that can be cut into rows only with it.
        entry.right = entry.left + Scale(60);
        return {Scale(60), PixelsOf(box, entry)};
    }
    std::string TipOver(ControlId list, int index) override {
        if (list == ControlId::ListView1) { // the info tip the list view asks its parent for
            wchar_t text[1024] = L"";
            // Sends the form the notification the list view would send, with a buffer for the
            // answer. The text stays empty if the form writes nothing, which is how a row without
            // a tip shows.
            NMLVGETINFOTIPW tip{};
            tip.hdr = {Handle(list), static_cast<UINT_PTR>(window::win32::ControlIdOf(list)),
                       LVN_GETINFOTIPW};
            tip.pszText = text;
            tip.cchTextMax = static_cast<int>(std::size(text));
            tip.iItem = index;
            SendMessageW(Form->Handle, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
            return platform::windows::Utf8(text);
        }
        // The mouse moves onto the entry, as the list box hears it.
        const RECT entry = EntryRect(list, index);
        // EntryRect has scrolled the entry into view by now, so the point lies inside the list.
        // The position is in client coordinates, as WM_MOUSEMOVE carries it.
        SendMessageW(Handle(list), WM_MOUSEMOVE, 0, MAKELPARAM(entry.left + 5, entry.top + 3));
        Pump();
        return TipTextOf(Handle(list));
    }
    int Selected(ControlId list) override {
        return list == ControlId::ListView1 ? window::FormAccess::Table(*Form).SelectedRow()
                                            : List(list).SelectedPosition();
    }
    // What another process reads of each cell.
    std::vector<std::string> Cells(int row) override {
        std::vector<std::string> cells;
        for (int column = 0; column < window::TableColumnCount; ++column) {
            // A new empty buffer for each column, so a cell that returns nothing can't repeat its
            // neighbour's text.
            wchar_t text[512] = L"";
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = static_cast<int>(std::size(text));
            SendMessageW(Handle(ControlId::ListView1), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            cells.push_back(platform::windows::Utf8(text));
        }
        return cells;
    }
    void Select(ControlId list, int index) override { List(list).SelectPosition(index); }
    bool NothingFound() override { return window::FormAccess::Find(*Form).NothingFound(); }
    std::string ClipboardText() override { return ClipboardTextOf(Form->Handle); }
    // The system drops onto a window that takes dropped files.
    bool AcceptsDrop() override {
        return (GetWindowLongW(Form->Handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    }
    void Drop(const std::vector<std::string>& paths) override {
        // A sent WM_DROPFILES would reach the form whatever its style says. This check keeps the
        // test as strict as the system, which offers no drop to a window without the style.
        if (!AcceptsDrop())
            return;
        // The names as the system hands them over: DROPFILES, then wide names, each ended, and
        // one more end.
        std::wstring names;
        // The names "a" and "bc" become a, end, b, c, end, end: six units. The additional end at
        // the close tells the receiver that no name follows.
        for (const std::string& path : paths)
            names += window::win32::Wide(path) + L'\0';
        names += L'\0';
        // GHND gives movable memory filled with zeros, so the fields not set below, such as the
        // drop point, are zero. The size is the header plus the names in bytes, not in characters.
        HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
        auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
        // The offset in bytes from the start of the block to the first name, which is why the
        // names are copied to files + 1.
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(files + 1));
        GlobalUnlock(memory);
        // The block isn't freed here. By the convention of WM_DROPFILES the receiving window
        // releases it with DragFinish.
        SendMessageW(Form->Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        Pump();
    }
    void StartWith(const std::string& save) override {
        Form->LoadAtStart(save);
        Pump();
    }
};

} // namespace

// Gives the shared scenarios this toolkit's driver. It comes without a window; the form is created
// by Open.
std::unique_ptr<WindowDriver> MakeWindowDriver() {
    return std::make_unique<Win32Driver>();
}

namespace {

// The system's own dialogs, shown for real: each is read and answered by a timer that lists the
// thread's windows.
struct SystemBox {
    std::string Title, Text;
    std::vector<std::string> Buttons;
    HICON Icon = nullptr;
    // The text's flag starts false, so a box in which no text is found fails the check. The
    // buttons' flag starts true because each button is combined into it with &&, and one bad font
    // makes it false for good.
    bool TextFontCovers = false, ButtonFontsCover = true; // "a", "载" and "弯"
    std::string TextFace;
    std::string Copied; // by Ctrl+C
};

// Kept outside the fixture because the enumeration callbacks are plain functions.
// ShowSystemDialogs clears the two lists, while NameToType keeps its value until a test sets
// another.
std::vector<SystemBox> SystemBoxes;
std::vector<std::string> DialogNamesSeen; // the name each open dialog started with
std::string NameToType;                   // typed into it before it is confirmed

// Stops at the first visible edit field. If there is none the caller's handle is left untouched,
// so the caller sets it to null beforehand.
BOOL CALLBACK FindEdit(HWND control, LPARAM into) {
    wchar_t windowClass[32] = {};
    GetClassNameW(control, windowClass, 32);
    if (std::wstring(windowClass) == L"Edit" && IsWindowVisible(control)) {
        *reinterpret_cast<HWND*>(into) = control;
        return FALSE;
    }
    return TRUE;
}

// Fills one SystemBox from a dialog's children, a control per call. It returns TRUE each time so
// that the enumeration goes on through the icon, the text and all the buttons.
BOOL CALLBACK ReadBoxControl(HWND control, LPARAM into) {
    auto& box = *reinterpret_cast<SystemBox*>(into);
    wchar_t windowClass[32] = {};
    GetClassNameW(control, windowClass, 32);
    const std::wstring kind = windowClass;
    const auto covers = [&] {
        return window::win32::FontCovers(
            reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
            window::win32::FontSample);
    };
    if (kind == L"Button") {
        box.Buttons.push_back(WindowText(control));
        box.ButtonFontsCover = box.ButtonFontsCover && covers();
    } else if (kind == L"Static") {
        // The low bits of a static control's style give its kind, so they are masked out before
        // the comparison; other style bits would make a plain comparison fail.
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.Icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
        else if (GetDlgCtrlID(control) == 0xFFFF) { // the box's text
            box.Text = WindowText(control);
            box.TextFontCovers = covers();
            LOGFONTW face{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                       sizeof face, &face);
            box.TextFace = window::win32::Utf8(face.lfFaceName);
        }
    }
    return TRUE;
}

BOOL CALLBACK AnswerSystemDialog(HWND window, LPARAM) {
    wchar_t windowClass[32] = {};
    GetClassNameW(window, windowClass, 32);
    // #32770 is the system's window class for dialogs. A dialog that was answered is hidden at the
    // end of this function, so the visibility test also keeps the next timer tick from answering
    // it twice while it is still closing.
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    if (GetDlgItem(window, 0xFFFF) == nullptr) { // no box text: the open dialog
        HWND name = nullptr;
        EnumChildWindows(window, &FindEdit, reinterpret_cast<LPARAM>(&name));
        if (name == nullptr)
            return TRUE; // not laid out yet
        DialogNamesSeen.push_back(WindowText(name));
        SetWindowTextW(name, platform::windows::Wide(NameToType).c_str());
        // Posted, so this callback can return to the dialog's own loop before the dialog handles
        // the command and ends.
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        ShowWindow(window, SW_HIDE);
        return TRUE;
    }
    SystemBox box;
    box.Title = WindowText(window);
    EnumChildWindows(window, &ReadBoxControl, reinterpret_cast<LPARAM>(&box));
    // Ctrl+C on the focused button, as a user copies a box's text.
    BYTE state[256] = {};
    GetKeyboardState(state);
    const BYTE control = state[VK_CONTROL];
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    // Emptied before the copy, so the text read afterwards can only come from this box. If the box
    // copies nothing, Copied stays empty and not the previous box's text.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // The key is offered to the dialog first, as its own loop would do, and dispatched to the
    // focused control only if the dialog doesn't take it.
    MSG copy{GetFocus(), WM_KEYDOWN, 'C', 1, GetTickCount(), {}};
    if (!IsDialogMessageW(window, &copy))
        DispatchMessageW(&copy);
    state[VK_CONTROL] = control;
    SetKeyboardState(state);
    box.Copied = ClipboardTextOf(nullptr);
    SystemBoxes.push_back(box);
    // Enter: the default button.
    const LRESULT defaultId = SendMessageW(window, DM_GETDEFID, 0, 0);
    PostMessageW(window, WM_COMMAND, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK,
                 0);
    ShowWindow(window, SW_HIDE); // seen once
    return TRUE;
}

class win32_window : public WindowTest {
  protected:
    // The timer that answers the system's dialogs, or 0 when ShowSystemDialogs wasn't called.
    UINT_PTR Watcher = 0;
    Win32Driver& Driver() { return static_cast<Win32Driver&>(*Window); }
    TForm1& Form() { return *Driver().Form; }
    HWND Handle(ControlId id) { return Driver().Handle(id); }

    // The system's dialogs are shown for real, outside the script.
    void ShowSystemDialogs() {
        SystemBoxes.clear();
        DialogNamesSeen.clear();
        // The dialogs are modal, so the test's code is stuck in the call that opened them. Their
        // loops still deliver this thread timer, and every 20 ms it looks for a dialog to read and
        // answer. It must be started before the call that opens one.
        Watcher = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
            EnumThreadWindows(GetCurrentThreadId(), &AnswerSystemDialog, 0);
        });
    }
    void TearDown() override {
        // Stopped before the shared teardown, so no tick looks for dialogs while the window is
        // being taken down.
        if (Watcher != 0)
            KillTimer(nullptr, Watcher);
        WindowTest::TearDown();
    }
};

TEST_F(win32_window, lists_scroll_sideways_and_scale_with_the_dpi) {
    Load(Save);
    const RECT button = PlaceIn(Handle(ControlId::Button1), Form().Handle);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Handle(ControlId::ListBox1), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // A negative lfHeight gives the height of the characters, without the font's internal leading,
    // so the expected value is negative too.
    EXPECT_EQ(-Scale(13), font.lfHeight) << "宋体 at 13 px, scaled";
    if (const char* dpi = std::getenv("EDITOR_EXPECT_DPI")) {
        // A 144-dpi or 192-dpi screen: everything at one and a half or twice its 96-dpi size.
        const int screen = std::atoi(dpi);
        ASSERT_EQ(screen, window::win32::ScreenDpi());
        // MulDiv rounds to the nearest whole number. At 144 dpi the button's 113 pixels come to
        // 169.5 and so 170, and the font's 13 to 19.5 and so 20. These checks run only when the
        // environment names the expected dpi.
        EXPECT_EQ(MulDiv(113, screen, 96), button.right - button.left);
        EXPECT_EQ(-MulDiv(13, screen, 96), font.lfHeight);
    }

    for (ControlId id : {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3})
        EXPECT_EQ(Scale(500), SendMessageW(Handle(id), LVM_GETCOLUMNWIDTH, 0, 0));
    for (ControlId id : {ControlId::ListBox1, ControlId::ListBox3}) {
        HWND list = Handle(id);
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_RANGE;
        ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &bar));
        // The range counts from 0 and includes its end, so a column of Scale(500) pixels ends at
        // one less.
        EXPECT_EQ(Scale(500) - 1, bar.nMax);
        // At least the table's row; taller where the face's line needs it (below).
        EXPECT_LE(Scale(13), EntryHeightOf(list));
    }
}

TEST_F(win32_window, the_loaded_window_is_drawn_before_the_find_index_is_ready) {
    // The system hands out every posted message before input and paints: work that goes on from
    // one turn to the next must not keep the loaded window unpainted until it ends.
    Dialogs.ChooseFile(Save);
    // Sent without Window->Click, because that pumps until the queue is empty. Here the load's
    // follow-up work must still be waiting when the loop below starts.
    SendMessageW(Handle(ControlId::Button1), BM_CLICK, 0, 0);
    HWND list = Handle(ControlId::ListBox1);
    // Gives the list something to paint. Without an invalid area the check in the loop could pass
    // at once, though nothing had been drawn.
    InvalidateRect(list, nullptr, TRUE);
    MSG message;
    bool drawn = false;
    while (!drawn && !window::FormAccess::IndexReady(Form()) &&
           PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) { // one at a time, as the loop does
        window::win32::Dispatch(message);
        // GetUpdateRect returns FALSE when no part of the window waits for painting, which here
        // means that the list has been painted since it was invalidated.
        drawn = GetUpdateRect(list, nullptr, FALSE) == FALSE;
    }
    EXPECT_TRUE(drawn) << "the item list was drawn only once the find index was ready";
    Pump();
    EXPECT_TRUE(Window->Visible(ControlId::ListBox1));
}

TEST_F(win32_window, the_buttons_are_drawn_as_the_load_leaves_them) {
    // The darkest pixel inside a button, away from its edges: the caption's, black when the
    // button is on and grey when it is off.
    const auto darkest = [&](ControlId button) {
        HWND control = Handle(button);
        RECT inside{};
        GetClientRect(control, &inside);
        // Negative amounts shrink the rectangle, which keeps the button's border and focus marks
        // out of the search.
        InflateRect(&inside, -Scale(5), -Scale(5));
        HDC dc = GetDC(control);
        int least = 255;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                // The lowest channel of any pixel counts, so black text gives a value near 0 and
                // grey text a higher one. The later checks compare with the value of the
                // switched-off button and don't expect exact black.
                least = std::min(
                    {least, int(GetRValue(pixel)), int(GetGValue(pixel)), int(GetBValue(pixel))});
            }
        ReleaseDC(control, dc);
        return least;
    };
    const int off = darkest(ControlId::Button2);
    ASSERT_GT(off, 0x30) << "Modify, off before the load, drawn in grey";
    Load(Save);
    EXPECT_LT(darkest(ControlId::Button2), off) << "Modify, on after the load";
    EXPECT_LT(darkest(ControlId::Button3), off) << "Save, on after the load";
}

TEST_F(win32_window, every_control_has_a_font_with_latin_letters_and_chinese) {
    Load(Save);
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    for (const auto& control : window::layout::Controls) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(control.Id), WM_GETFONT, 0, 0));
        ASSERT_NE(nullptr, font) << control.Name;
        LOGFONTW face{};
        GetObjectW(font, sizeof face, &face);
        EXPECT_TRUE(window::win32::FontCovers(font, window::win32::FontSample))
            << control.Name << ": " << window::win32::Utf8(face.lfFaceName)
            << " lacks \"a\", \"载\" or \"弯\"";
    }
    // The tip of a changed slot shows the entries it held.
    Window->ClickEntry(ControlId::ListBox2, 2);
    // Slot first, item second, then the button: this puts the chosen item into the chosen slot,
    // and only a changed slot has a tip to show.
    Window->ClickEntry(ControlId::ListBox1, 5);
    Window->Click(ControlId::Button2);
    // Has to come before TipWindowOf, since the list makes its tooltip only once the mouse is over
    // such an entry.
    ASSERT_NE("", Window->TipOver(ControlId::ListBox2, 2));
    HWND tip = TipWindowOf(Handle(ControlId::ListBox2));
    EXPECT_TRUE(window::win32::FontCovers(
        reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)), window::win32::FontSample))
        << "the slot list's tooltip";
}

// What the system's accessibility asks a list for, as a screen reader's proxy does.
std::wstring EntryTextOf(HWND list, int index, int room = 256) {
    // Filled with '#' so that the end character can be told from untouched room. The message
    // returns the length without the end, so text[length] must be the zero that the control wrote.
    std::wstring text(static_cast<size_t>(room), L'#');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = room;
    const auto length = static_cast<size_t>(SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(L'\0', text[length]) << "the text ends within the room given";
    text.resize(length);
    return text;
}

TEST_F(win32_window, each_list_gives_every_entry_s_text_to_the_system) {
    LoadWithSlot3ChangedAndSlot1Selected();
    for (ControlId id : {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3}) {
        SCOPED_TRACE(window::layout::Spec(id).Name);
        HWND list = Handle(id);
        const int count = Driver().List(id).Entries().Count();
        ASSERT_GT(count, 2);
        EXPECT_EQ(count, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int index : {0, 2, count - 1}) {
            EXPECT_NE(L"", Driver().List(id).Shown(index));
            EXPECT_EQ(Driver().List(id).Shown(index), EntryTextOf(list, index))
                << "entry " << index;
        }
        // With room for three characters, two are text and the third is the end, hence the
        // comparison with the first two.
        EXPECT_EQ(Driver().List(id).Shown(2).substr(0, 2), EntryTextOf(list, 2, 3))
            << "cut to the room the caller gives";
    }
}

TEST_F(win32_window, owner_drawn_entries_and_the_red_find_box_show_on_screen) {
    Load(Save);
    Window->ClickEntry(ControlId::ListBox2, 2);
    EXPECT_EQ(96, SendMessageW(Handle(ControlId::ListBox2), LVM_GETITEMCOUNT, 0, 0))
        << "the control was told the count";
    // The list draws its own entries: the selected one in the selection's colour.
    const HWND slots = Handle(ControlId::ListBox2);
    UpdateWindow(slots);
    RECT entry = EntryPlace(slots, 2), client{};
    GetClientRect(slots, &client);
    entry.right = std::min(entry.right, client.right); // the entry spans the scroll extent
    HDC dc = GetDC(slots);
    // One row below the top and two columns in from the right: inside the border line where a
    // focus rectangle would put its dots, and far from the text at the left.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), GetPixel(dc, entry.right - 2, entry.top + 1));
    ReleaseDC(slots, dc);

    Window->Type(ControlId::Edit4, "zzz");
    ASSERT_TRUE(Window->NothingFound());
    HWND findBox = Handle(ControlId::Edit4);
    UpdateWindow(findBox);
    dc = GetDC(findBox);
    EXPECT_EQ(RGB(0xFF, 0xD0, 0xD0), GetPixel(dc, 1, 1)) << "the box turns light red";
    ReleaseDC(findBox, dc);
}

TEST_F(win32_window, the_room_below_the_entries_takes_the_system_colour) {
    // The entries' own look on light and dark colours is a shared scenario's.
    Load(Save);
    for (const COLORREF window : {RGB(0xFF, 0xFF, 0xFF), RGB(0x20, 0x20, 0x20)}) {
        // The text colour is the complement of the background: black on white, and 0xDFDFDF on
        // 0x202020. The two therefore stay readable against each other in both rounds.
        ASSERT_TRUE(Window->SetThemeColours(RgbOf(window), RgbOf(window) ^ 0xFFFFFFu));
        for (ControlId id : {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3})
            EXPECT_EQ(window, static_cast<COLORREF>(SendMessageW(Handle(id), LVM_GETBKCOLOR, 0, 0)))
                << window::layout::Spec(id).Name;
    }
}

TEST_F(win32_window, each_field_follows_its_caption_in_the_z_order_which_names_it) {
    for (const auto& [label, field] : {std::pair{ControlId::Label1, ControlId::Edit1},
                                       {ControlId::Label2, ControlId::Edit2},
                                       {ControlId::Label3, ControlId::Edit3},
                                       {ControlId::Label5, ControlId::Edit4}})
        EXPECT_EQ(Handle(label), GetWindow(Handle(field), GW_HWNDPREV))
            << window::layout::Spec(field).Name;
}

// The pixels of an entry's top row that differ from the colour given: a focus rectangle's dots.
int DotsOnTopRow(HWND list, int index, COLORREF background) {
    RECT entry{}, client{};
    entry.left = LVIR_LABEL; // as drawn: the control keeps a margin at the left
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&entry));
    GetClientRect(list, &client);
    entry.right = client.right;
    // Cut to a single row of pixels, so the entry's text stays out of the count and only the
    // rectangle's upper edge is looked at.
    entry.bottom = entry.top + 1;
    int dots = 0;
    for (uint32_t pixel : PixelsOf(list, entry))
        dots += pixel != RgbOf(background);
    return dots;
}

TEST_F(win32_window, the_focused_list_draws_its_focus_rectangle) {
    Load(Save); // the focus is in the slot list, nothing selected
    HWND slots = Handle(ControlId::ListBox2);
    ASSERT_EQ(slots, GetFocus());
    EXPECT_GT(DotsOnTopRow(slots, 0, GetSysColor(COLOR_WINDOW)), 0) << "on the first entry";
    // Nothing is selected yet, so the first Down selects entry 0, and its dots now have to be told
    // from the selection's colour instead of the window's.
    Window->Press(ControlId::ListBox2, Key::Down);
    EXPECT_GT(DotsOnTopRow(slots, 0, GetSysColor(COLOR_HIGHLIGHT)), 0) << "on the selected one";
    Window->Focus(ControlId::ListBox3);
    // The control takes its focus rectangle away at once, before any paint: the entry stays
    // drawn as selected.
    const RECT entry = EntryPlace(slots, 0);
    RECT client{};
    GetClientRect(slots, &client);
    // Read through a DC of its own and not with PixelsOf, which would do the pending paint first
    // and hide what the control left on the screen. The last check uses PixelsOf, so it sees the
    // list after its repaint.
    HDC dc = GetDC(slots);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT),
              GetPixel(dc, client.right - 2, (entry.top + entry.bottom) / 2))
        << "the selection, as the focus went";
    ReleaseDC(slots, dc);
    EXPECT_EQ(0, DotsOnTopRow(slots, 0, GetSysColor(COLOR_HIGHLIGHT))) << "gone with the focus";
}

TEST_F(win32_window, the_system_boxes_carry_the_title_icon_and_buttons) {
    Script.reset(); // the system shows the boxes
    ShowSystemDialogs();
    // Each call returns only after the timer has answered its box, so SystemBoxes holds the three
    // in this order. ShowError ends the message with a full stop, which the text given here lacks.
    Form().ShowError("Stream read error");
    EXPECT_FALSE(Form().AskYesNo(editor::ChangedOnDiskQuestion)) << "Enter answers No";
    Form().ShowMessage(editor::SavedMessage);
    ASSERT_EQ(3u, SystemBoxes.size());
    EXPECT_EQ("Stream read error.", SystemBoxes[0].Text);
    // LoadIcon returns the same shared handle for a stock icon each time, so comparing handles is
    // enough to recognise the picture.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32513)) /* IDI_HAND */, SystemBoxes[0].Icon)
        << "the stop icon";
    EXPECT_EQ(Window->ApplicationTitle(), SystemBoxes[0].Title);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32514)) /* IDI_QUESTION */, SystemBoxes[1].Icon);
    EXPECT_EQ(2u, SystemBoxes[1].Buttons.size()) << "Yes and No, in the system's language";
    EXPECT_EQ(editor::SavedMessage, SystemBoxes[2].Text);
    EXPECT_EQ(nullptr, SystemBoxes[2].Icon);
    EXPECT_EQ(1u, SystemBoxes[2].Buttons.size());
    for (const SystemBox& box : SystemBoxes) {
        if (!window::win32::SystemBoxesReadable()) { // the program's own box; wine's copies not
            EXPECT_NE(std::string::npos, box.Copied.find(box.Title + "\r\n")) << box.Copied;
            EXPECT_NE(std::string::npos, box.Copied.find(box.Text + "\r\n")) << box.Copied;
        }
        EXPECT_TRUE(box.TextFontCovers)
            << box.Text << ": " << box.TextFace << " lacks \"a\", \"载\" or \"弯\"";
        EXPECT_TRUE(box.ButtonFontsCover) << box.Text;
    }
}

TEST_F(win32_window, a_screen_reader_names_each_list_and_field_through_msaa) {
    Load(Save);
    // AccessibleObjectFromWindow works through COM, which must be started on this thread first.
    // CoUninitialize at the end balances it, after each interface has been released.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::pair<ControlId, const char*> names[] = {
        {ControlId::ListBox1, "物品列表"}, {ControlId::ListBox2, "箱子号列表"},
        {ControlId::ListBox3, "前缀列表"}, {ControlId::ListView1, "背包一览"},
        {ControlId::Edit2, "物品"},        {ControlId::Edit5, "数量"}};
    for (const auto& [id, name] : names) {
        IAccessible* accessible = nullptr;
        ASSERT_EQ(S_OK, AccessibleObjectFromWindow(Handle(id), static_cast<DWORD>(OBJID_CLIENT),
                                                   __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&accessible)))
            << window::layout::Spec(id).Name;
        VARIANT self{};
        // CHILDID_SELF asks for the name of the control as a whole; another number would mean one
        // of its children.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        accessible->get_accName(self, &text);
        // An object without a name leaves the pointer null, which is read as an empty name so that
        // the comparison fails with a message. SysFreeString accepts null as well.
        EXPECT_EQ(name, text != nullptr ? window::win32::Utf8(text) : "")
            << window::layout::Spec(id).Name;
        SysFreeString(text);
        accessible->Release();
    }
    CoUninitialize();
}

TEST_F(win32_window, the_focus_comes_back_to_its_control_after_each_box) {
    auto slots = demo::DemoSlots();
    // The index counts from 0, so 3 is the fourth slot. Its item 700 lies past the end of the item
    // list, which produces the second error below. The changed save is written before Load reads
    // it.
    slots[3] = {700, 2}; // slot 4, from another module
    testing_support::WriteBytes(Save, demo::MakeDemoSave(slots));
    Load(Save);
    Script.reset(); // the system shows the boxes
    ShowSystemDialogs();
    const auto focused = [] {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetCurrentThreadId(), &thread);
        return thread.hwndFocus;
    };
    // 修改 with no slot selected; the item beyond the list, by the keys in the slot list.
    Window->Focus(ControlId::Button2);
    Window->Click(ControlId::Button2);
    ASSERT_EQ(1u, SystemBoxes.size());
    EXPECT_EQ("'' is not a valid integer value.", SystemBoxes[0].Text);
    EXPECT_EQ(Handle(ControlId::Button2), focused()) << "not the window itself";
    Window->Focus(ControlId::ListBox2);
    // Typing 4 in the slot list selects the fourth slot, and showing its item 700 raises the
    // error. The selection stays at position 3, so the Down that follows leads to 4.
    Window->Type(ControlId::ListBox2, "4");
    ASSERT_EQ(2u, SystemBoxes.size());
    EXPECT_EQ("List index out of bounds (700)", SystemBoxes[1].Text);
    EXPECT_EQ(Handle(ControlId::ListBox2), focused());
    Window->Press(ControlId::ListBox2, Key::Down); // the keys still reach the list
    EXPECT_EQ(4, Window->Selected(ControlId::ListBox2));
}

TEST_F(win32_window, the_open_dialog_starts_from_the_last_name_and_takes_a_missing_file) {
    Script.reset(); // the system's own open dialog
    ShowSystemDialogs();
    const std::string missing = Game / "Savegames/Demo/none.sav";
    NameToType = missing;
    Window->Click(ControlId::Button1);
    ASSERT_EQ(1u, DialogNamesSeen.size()) << "the dialog was shown";
    EXPECT_EQ("", DialogNamesSeen[0]);
    ASSERT_EQ(1u, SystemBoxes.size()) << "the missing file was accepted and the load reported it";
    EXPECT_EQ("Stream read error.", SystemBoxes[0].Text);

    NameToType = Save;
    Window->Click(ControlId::Button1);
    ASSERT_EQ(2u, DialogNamesSeen.size());
    EXPECT_NE(std::string::npos, DialogNamesSeen[1].find("none.sav"))
        << "started from the name it gave last: " << DialogNamesSeen[1];
    // Still the one box from the first attempt, so the second load reported no error.
    EXPECT_EQ(1u, SystemBoxes.size());
    EXPECT_EQ(96, Window->Entries(ControlId::ListBox2).Count()) << "the typed save was loaded";
}

} // namespace
} // namespace window_test
