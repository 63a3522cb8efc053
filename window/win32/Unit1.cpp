// The editor's window in native Win32 controls.
#include "window/win32/Unit1.h"

#include "window/Colours.h"
#include "window/win32/Clipboard.h"
#include "window/win32/Dialogs.h"
#include "window/win32/Fonts.h"
#include "window/win32/MessageLoop.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

// The program's one window under its conventional name; nothing reads it, the handlers use `this`.
TForm1* Form1 = nullptr;

using window::win32::ControlIdOf;
using window::win32::Scale;
using window::win32::TListBox;
using window::win32::Wide;
using namespace window::layout;

namespace {

constexpr const wchar_t* WindowClass = L"TForm1";
constexpr UINT NextTurnMessage = WM_APP + 1;
constexpr UINT ThawMessage = WM_APP + 2;

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

void RegisterWindowClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconW(Instance(), L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);
}

bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

window::KeyPress KeyPressOf(const MSG& message) {
    window::KeyPress key;
    const WPARAM code = message.wParam;
    key.Name = code == VK_RETURN            ? window::KeyName::Enter
               : code == VK_DELETE          ? window::KeyName::Delete
               : code == VK_F3              ? window::KeyName::F3
               : code == VK_ESCAPE          ? window::KeyName::Escape
               : code >= 'A' && code <= 'Z' ? window::KeyName::Letter
                                            : window::KeyName::Other;
    if (key.Name == window::KeyName::Letter)
        key.Letter = static_cast<char>(code);
    key.Control = KeyHeld(VK_CONTROL);
    key.Shift = KeyHeld(VK_SHIFT);
    key.Alt = KeyHeld(VK_MENU);
    key.Repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    return key;
}

// The table's control of a child window's id, if it is one.
std::optional<ControlId> ControlOfId(int id) {
    if (id < window::win32::FirstControlId ||
        id >= window::win32::FirstControlId + static_cast<int>(ControlCount))
        return std::nullopt;
    return static_cast<ControlId>(id - window::win32::FirstControlId);
}

void SetWindowFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// As a label sizes itself.
void SizeToCaption(HWND control, HFONT font, const char* caption) {
    const std::wstring text = Wide(caption);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SetWindowPos(control, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
}

TOOLINFOW ToolOf(HWND owner, HWND control, const wchar_t* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text);
    return tool;
}

} // namespace

TForm1::TForm1(std::string gameFolder, bool quitOnDestroy)
    : EditorForm(std::move(gameFolder)), QuitOnDestroy(quitOnDestroy) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(&TForm1::WindowProc);
    // WS_EX_CONTROLPARENT lets the message loop move the focus with Tab as in a dialog.
    Handle =
        CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, Wide(WindowCaption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Scale(FrameLeft), Scale(FrameTop),
                        Scale(OuterWidth), Scale(OuterHeight), nullptr, nullptr, Instance(), this);
    PlaceOnScreen();
    OpenDialog1.Filter = OpenFilter;
    CreateControls();
    // A caption just before its field in the z-order names the field for a screen reader. No
    // caption takes the focus, so the tab order stays.
    for (const ControlSpec& spec : Controls)
        if (const std::optional<ControlId> field = FieldCaptionedBy(spec.Id))
            SetWindowPos(Control(spec.Id), GetWindow(Control(*field), GW_HWNDPREV), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
    if (Handle != nullptr)
        DestroyWindow(Handle); // its WM_DESTROY lets the message loop go
}

TListBox* TForm1::ListOfId(int id) const {
    const std::optional<ControlId> control = ControlOfId(id);
    return control ? Lists[static_cast<size_t>(*control)].get() : nullptr;
}

void TForm1::MakeControl(const ControlSpec& spec) {
    const auto at = static_cast<size_t>(spec.Id);
    HWND control = nullptr;
    if (spec.Kind == ControlKind::ListBox) {
        Lists[at] = std::make_unique<TListBox>(Handle, ControlIdOf(spec.Id), spec.Left, spec.Top,
                                               spec.Width, spec.Height);
        control = Lists[at]->Handle();
        if (spec.ShownAtStart)
            ShowWindow(control, SW_SHOW);
    } else if (spec.Kind == ControlKind::Table) {
        Overview = std::make_unique<window::win32::TTable>(Handle, ControlIdOf(spec.Id), spec.Left,
                                                           spec.Top, spec.Width, spec.Height);
        control = Overview->Handle();
        // Made after the others: it goes after the control before it in the tab chain.
        constexpr auto chain = TabChain();
        SetWindowPos(control, Control(chain[static_cast<size_t>(spec.TabIndex) - 1]), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        PlaceTable();
    } else {
        const wchar_t* windowClass = L"STATIC";
        DWORD style = SS_LEFT, exStyle = 0;
        switch (spec.Kind) {
        case ControlKind::Button:
            windowClass = L"BUTTON";
            style = WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case ControlKind::Field:
            windowClass = L"EDIT";
            style = WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::FindField: // reached by the mouse and Ctrl+F, never by Tab
            windowClass = L"EDIT";
            style = ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::NumberField:
            windowClass = L"EDIT";
            style = WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Label:
        case ControlKind::ListBox:
        case ControlKind::Table:
            break;
        }
        // The focus moves through the controls in their creation order.
        control = CreateWindowExW(
            exStyle, windowClass, Wide(spec.Caption).c_str(),
            WS_CHILD | (spec.ShownAtStart ? WS_VISIBLE : 0) | style, Scale(spec.Left),
            Scale(spec.Top), Scale(spec.Width), Scale(spec.Height), Handle,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(spec.Id))), Instance(),
            nullptr);
    }
    SetWindowFont(control, window::win32::WindowFont());
    Windows[at] = control;
    // A list view shows no text of its own; its window text is what the system's accessibility
    // names it by, as Qt's names them.
    if (spec.Kind == ControlKind::ListBox || spec.Kind == ControlKind::Table)
        SetWindowTextW(control, Wide(AccessibleName(spec.Id)).c_str());
    if (spec.Kind == ControlKind::FindField) {
        // Its tip says when nothing matches, in a face that has "无匹配".
        Tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  Handle, nullptr, Instance(), nullptr);
        TOOLINFOW tool = ToolOf(Handle, control, L"");
        SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SetWindowFont(Tooltip, window::win32::WindowFont());
    }
}

void TForm1::SetEnabled(ControlId control, bool enabled) {
    HWND target = Control(control);
    if (!enabled && GetFocus() == target) // a disabled control would keep the keyboard
        SetFocus(GetNextDlgTabItem(Handle, target, FALSE));
    EnableWindow(target, enabled);
    Touched(target, false);
}

void TForm1::SetFont(ControlId control, FontKind font) {
    HFONT chosen = window::win32::FontOf(font);
    SetWindowFont(Control(control), chosen);
    if (Spec(control).AutoSize)
        SizeToCaption(Control(control), chosen, Spec(control).Caption);
    Touched(Control(control), false);
}

void TForm1::SetText(ControlId box, const std::string& text) {
    SetWindowTextW(Control(box), Wide(text).c_str());
    SendMessageW(Control(box), EM_SETSEL, 0, 0);
    Touched(Control(box), false);
}

void TForm1::SetCaption(ControlId label, const std::string& caption) {
    // The field after it in the z-order takes its accessible name from it.
    SetWindowTextW(Control(label), Wide(caption).c_str());
    Touched(Control(label), false);
}

void TForm1::Focus(ControlId control, bool selectText) {
    SetFocus(Control(control));
    if (selectText)
        SendMessageW(Control(control), EM_SETSEL, 0, -1);
    Touched(Control(control), false);
}

window::BoxAnswer TForm1::RunBox(const window::ShownBox& box) {
    KeepFocus();
    // The confirmation, the one box without an icon, has no owner: it sits on the screen's
    // centre.
    const window::BoxAnswer answer =
        window::win32::ShowBox(box.Icon == window::BoxIcon::None ? nullptr : Handle, box);
    RestoreFocus();
    return answer;
}

bool TForm1::RunOpenDialog(std::string& fileName) {
    KeepFocus();
    const bool chosen = OpenDialog1.Execute(Handle, fileName);
    RestoreFocus();
    return chosen;
}

void TForm1::KeepFocus() {
    HWND focused = GetFocus();
    if (focused != nullptr && IsChild(Handle, focused))
        FocusKept = focused;
}

void TForm1::RestoreFocus() {
    // Not while another window of the program is active (a box over it); where none is, as right
    // after a box closes and before the system activates its owner again, the window takes it.
    const HWND active = GetActiveWindow();
    if (Handle == nullptr || FocusKept == nullptr || !IsWindow(FocusKept) ||
        (active != nullptr && active != Handle))
        return;
    // A control turned off meanwhile (Save's buttons) hands it to the next in the tab chain.
    HWND target = IsWindowEnabled(FocusKept) && IsWindowVisible(FocusKept)
                      ? FocusKept
                      : GetNextDlgTabItem(Handle, FocusKept, FALSE);
    if (target != nullptr)
        SetFocus(target);
}

std::string TForm1::ApplicationTitle() const {
    return window::win32::Utf8(window::win32::ApplicationTitle());
}

void TForm1::ShowNoMatch(bool noMatch) {
    // A red tint says nothing matched; the selection stays where it was.
    HWND box = Control(ControlId::Edit4);
    InvalidateRect(box, nullptr, TRUE);
    const std::wstring tip = noMatch ? Wide(window::NoMatchTip) : std::wstring();
    TOOLINFOW tool = ToolOf(Handle, box, tip.c_str());
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::SetVisible(ControlId control, bool visible) {
    // Under wine each control shown or hidden in a shown window redraws the window's surface at
    // once, milliseconds each; a run of them in one event is drawn once, at the loop's next turn.
    HWND window = Control(control);
    if (!Frozen && IsWindowVisible(Handle)) {
        SendMessageW(Handle, WM_SETREDRAW, FALSE, 0);
        Frozen = true;
        PostMessageW(Handle, ThawMessage, 0, 0);
    }
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
    Touched(window, true);
}

void TForm1::Touched(HWND window, bool cameOrWent) {
    if (Frozen)
        Changed.push_back({window, cameOrWent});
}

void TForm1::Thaw() {
    if (!Frozen)
        return;
    Frozen = false;
    SendMessageW(Handle, WM_SETREDRAW, TRUE, 0);
    // The frozen window drew nothing and kept nothing to draw: each control the window changed
    // meanwhile is drawn again (a button turned on), whole with the window beneath it where it
    // came or went; only those, since the whole window takes several times as long to draw.
    for (const auto& [window, cameOrWent] : Changed) {
        if (cameOrWent) {
            RECT place;
            GetWindowRect(window, &place);
            MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&place), 2);
            RedrawWindow(Handle, &place, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }
    Changed.clear();
}

void TForm1::AtNextTurn(std::function<void()> step) {
    NextTurns.push_back(std::move(step));
    PostMessageW(Handle, NextTurnMessage, 0, 0);
}

void TForm1::SetClipboardText(const std::string& text) {
    window::win32::PutOnClipboard(Handle, Wide(text));
}

void TForm1::Dropped(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(window::win32::Utf8(path));
    }
    DragFinish(drop);
    FilesDropped(paths);
}

void TForm1::Destroy() {
    if (Handle != nullptr)
        DestroyWindow(Handle);
}

void TForm1::PlaceTable() {
    // The overview fills the window's right side, as wide as the window allows.
    if (Overview == nullptr)
        return;
    RECT client{};
    GetClientRect(Handle, &client);
    const window::ScreenRect place = TablePlace(client.right, client.bottom);
    SetWindowPos(Overview->Handle(), nullptr, place.Left, place.Top, place.Width, place.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Overview->FitColumns();
}

void TForm1::PlaceOnScreen() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const window::ScreenRect frame =
        PlacedFrame({area.left, area.top, area.right - area.left, area.bottom - area.top});
    SetWindowPos(Handle, nullptr, frame.Left, frame.Top, frame.Width, frame.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Show() {
    window::win32::SetMainWindow(Handle, [this](const MSG& message) { return FilterKey(message); });
    ShowWindow(Handle, SW_SHOWNORMAL);
    UpdateWindow(Handle);
    SetFocus(Control(ControlId::Button1));
}

bool TForm1::FilterKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || (message.hwnd != Handle && !IsChild(Handle, message.hwnd)))
        return false;
    const std::optional<ControlId> control =
        message.hwnd == Handle ? std::nullopt : ControlOfId(GetDlgCtrlID(message.hwnd));
    return KeyDown(control, KeyPressOf(message));
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->Handle = window;
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->OnMessage(window, message, wParam, lParam);
}

LRESULT TForm1::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const std::optional<ControlId> control = ControlOfId(LOWORD(wParam));
        const WORD code = HIWORD(wParam);
        if (!control)
            return 0;
        const ControlKind kind = Spec(*control).Kind;
        if (kind == ControlKind::Button && code == BN_CLICKED)
            Clicked(*control);
        else if (kind == ControlKind::FindField && code == EN_CHANGE)
            Edited(*control);
        return 0;
    }
    case WM_MEASUREITEM: { // the lists' entries
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item.itemHeight = static_cast<UINT>(Scale(EntryHeight)); // the table's row, until fitted
        if (TListBox* list = ListOfId(static_cast<int>(item.CtlID)))
            list->Measure(item);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TListBox* list = ListOfId(static_cast<int>(item.CtlID)))
            list->Draw(item);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        TListBox* list = ListOfId(static_cast<int>(header.idFrom));
        if (list != nullptr && header.hwndFrom == list->Handle()) // not a tooltip's tool id
            return list->Notified(header);
        if (Overview != nullptr && header.hwndFrom == Overview->Handle())
            return Overview->Notified(header);
        break;
    }
    case WM_SIZE:
        PlaceTable();
        break;
    case WM_SYSCOLORCHANGE: // reaches the top windows alone
        for (const auto& list : Lists)
            if (list != nullptr)
                list->SystemColoursChanged();
        if (Overview != nullptr)
            Overview->SystemColoursChanged();
        break;
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == Control(ControlId::Edit4) && NothingFound()) {
            // A tint chosen against the system's colours of a field, light or dark.
            const COLORREF tint = window::win32::ColourRef(
                window::NoMatchColourFor(window::win32::SystemColour(COLOR_WINDOW),
                                         window::win32::SystemColour(COLOR_WINDOWTEXT)));
            auto* context = reinterpret_cast<HDC>(wParam);
            SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(context, tint);
            SetDCBrushColor(context, tint);
            return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            KeepFocus();
        } else if (FocusKept != nullptr) {
            RestoreFocus();
            return 0;
        }
        break;
    case WM_SETFOCUS: // the window itself: the control that had the focus takes it
        if (FocusKept != nullptr && IsWindow(FocusKept)) {
            RestoreFocus();
            return 0;
        }
        break;
    case WM_PAINT:
        Painted();
        break;
    case WM_DROPFILES:
        Dropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case NextTurnMessage:
        // A posted message goes before input and paints: a chain of turns would hold both off
        // until it ends, so each turn lets them go first.
        window::win32::HandleInputAndPaint();
        if (Handle != nullptr && !NextTurns.empty()) {
            const std::function<void()> step = std::move(NextTurns.front());
            NextTurns.pop_front();
            step();
        }
        return 0;
    case ThawMessage:
        Thaw();
        return 0;
    case WM_CLOSE:
        // A close during an action waits for it, so that a save always finishes its write.
        if (CloseQuery())
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        window::win32::SetMainWindow(nullptr, nullptr);
        Handle = nullptr;
        if (QuitOnDestroy)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
