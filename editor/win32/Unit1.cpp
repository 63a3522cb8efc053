#include "editor/win32/Unit1.h"

#include "editor/FormLayout.h"
#include "editor/WindowPlacement.h"
#include "platform/win32/Application.h"

#include <commctrl.h>

// The program's one window under its conventional name; nothing reads it, the handlers use `this`.
TForm1* Form1 = nullptr;

using editor::BoxId;
using editor::ButtonId;
using editor::ListId;
using platform::win32::Scale;
using platform::win32::TListBox;
using platform::win32::Wide;

namespace {

constexpr const wchar_t* WindowClass = L"TForm1";
using namespace editor::layout;
constexpr UINT IndexMessage = WM_APP + 1;
constexpr COLORREF NoMatchColour = RGB(0xFF, 0xD0, 0xD0);

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

HWND MakeControl(HWND parent, const wchar_t* windowClass, const char* text, DWORD style, int id,
                 int left, int top, int width, int height, DWORD exStyle = 0) {
    HWND control =
        CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | style, Scale(left),
                        Scale(top), Scale(width), Scale(height), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(platform::win32::WindowFont()),
                 FALSE);
    return control;
}

HWND Caption(HWND parent, const char* text, int id, int top) {
    return MakeControl(parent, L"STATIC", text, WS_VISIBLE | SS_LEFT, id, 16, top, 65, 25);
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

} // namespace

TForm1::TForm1(std::string gameFolder) : Actions(EditorState, *this, std::move(gameFolder)) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(&TForm1::WindowProc);
    CreateControls();
    FormCreate();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
    if (Handle != nullptr) {
        Closing = true;
        DestroyWindow(Handle); // its WM_DESTROY lets the message loop go
    }
    if (NoMatchBrush != nullptr)
        DeleteObject(NoMatchBrush);
}

void TForm1::CreateControls() {
    // WS_EX_CONTROLPARENT lets the message loop move the focus with Tab as in a dialog.
    Handle =
        CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, L"Form1",
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Scale(FrameLeft), Scale(FrameTop),
                        Scale(OuterWidth), Scale(OuterHeight), nullptr, nullptr, Instance(), this);
    PlaceOnScreen();

    // Created in the tab order: the focus moves through the controls in their creation order.
    ListBox1 = std::make_unique<TListBox>(Handle, IdListBox1, 64, 16, 313, 401);
    ListBox2 = std::make_unique<TListBox>(Handle, IdListBox2, 16, 16, 41, 401);
    Button1 = MakeControl(Handle, L"BUTTON", "载入存档", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          IdButton1, 648, 456, 113, 41);
    Button2 = MakeControl(Handle, L"BUTTON", "修改", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          IdButton2, 504, 448, 97, 49);
    ListBox3 = std::make_unique<TListBox>(Handle, IdListBox3, 384, 16, 193, 401);
    HWND* edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i)
        *edits[i] =
            MakeControl(Handle, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
                        IdEdit1 + i, 88, 424 + 24 * i, 385, 21, WS_EX_CLIENTEDGE);
    Button3 = MakeControl(Handle, L"BUTTON", "保存存档", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          IdButton3, 640, 344, 121, 57);
    Label1 = Caption(Handle, "箱子号", IdLabel1, 424);
    Label2 = Caption(Handle, "物品", IdLabel2, 448);
    Label3 = Caption(Handle, "前缀", IdLabel3, 472);
    OpenDialog1.Filter = "存档|*.sav";
    Label4 = MakeControl(Handle, L"STATIC", "loading..", SS_LEFT, IdLabel4, 640, 256, 10, 10);
    // Finding, in the free space right of the modifier list; reached by Ctrl+F or the mouse,
    // never by Tab, so the tab chain stays as it is.
    Label5 = MakeControl(Handle, L"STATIC", "查找", SS_LEFT, IdLabel5, 592, 16, 65, 17);
    Edit4 = MakeControl(Handle, L"EDIT", "", ES_AUTOHSCROLL, IdEdit4, 592, 36, 169, 21,
                        WS_EX_CLIENTEDGE);
    Tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              Handle, nullptr, Instance(), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(Edit4);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    NoMatchBrush = CreateSolidBrush(NoMatchColour);
    SetFindBoxShown(false);

    SendMessageW(ListBox2->Handle(), WM_SETFONT,
                 reinterpret_cast<WPARAM>(platform::win32::WindowFont()), FALSE);
    for (TListBox* list : {ListBox1.get(), ListBox2.get(), ListBox3.get()})
        list->SetEntryHeight(EntryHeight);
    ListBox2->OnClick = [this] { ListBox2Click(); };
}

void TForm1::PlaceOnScreen() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const editor::ScreenRect frame =
        editor::FitFrame({Scale(FrameLeft), Scale(FrameTop), Scale(OuterWidth), Scale(OuterHeight)},
                         {area.left, area.top, area.right - area.left, area.bottom - area.top});
    SetWindowPos(Handle, nullptr, frame.Left, frame.Top, frame.Width, frame.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::FormCreate() {
    Actions.FormCreate();
    for (TListBox* list : {ListBox1.get(), ListBox2.get(), ListBox3.get()})
        list->SetHorizontalExtent(HorizontalExtent);
}

void TForm1::Show() {
    platform::win32::SetMainWindow(Handle, [this](MSG& message) { return FilterKey(message); });
    ShowWindow(Handle, SW_SHOWNORMAL);
    UpdateWindow(Handle);
    SetFocus(Button1);
}

bool TForm1::FilterKey(MSG& message) {
    if (message.message != WM_KEYDOWN || (message.hwnd != Handle && !IsChild(Handle, message.hwnd)))
        return false;
    const WPARAM key = message.wParam;
    if (key == 'F' && KeyHeld(VK_CONTROL)) {
        if (IsWindowVisible(Edit4) && IsWindowEnabled(Edit4)) {
            SetFocus(Edit4);
            SendMessageW(Edit4, EM_SETSEL, 0, -1);
        }
        return true;
    }
    if (message.hwnd == Edit4) {
        if (key == VK_RETURN || (key == VK_F3 && !KeyHeld(VK_SHIFT))) {
            Find(+1);
            return true;
        }
        if (key == VK_F3) {
            Find(-1);
            return true;
        }
        if (key == VK_ESCAPE) {
            SetFocus(ListBox1->Handle());
            return true;
        }
    }
    // Enter presses the focused button, as Space does.
    if (key == VK_RETURN &&
        (message.hwnd == Button1 || message.hwnd == Button2 || message.hwnd == Button3)) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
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
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED && id == IdButton1)
            Button1Click();
        else if (code == BN_CLICKED && id == IdButton2)
            Button2Click();
        else if (code == BN_CLICKED && id == IdButton3)
            Button3Click();
        else if (id == IdListBox2)
            ListBox2->Notified(code);
        else if (id == IdEdit4 && code == EN_CHANGE)
            Find(0);
        return 0;
    }
    case WM_MEASUREITEM: // the lists' entries, before their height is set
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Scale(EntryHeight);
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (TListBox* list : {ListBox1.get(), ListBox2.get(), ListBox3.get()})
            if (list != nullptr && item.hwndItem == list->Handle())
                list->Draw(item);
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == Edit4 && NoMatch) {
            SetBkColor(reinterpret_cast<HDC>(wParam), NoMatchColour);
            return reinterpret_cast<LRESULT>(NoMatchBrush);
        }
        break;
    case IndexMessage:
        IndexSlice();
        return 0;
    case WM_CLOSE:
        // A close during an action waits for it, so that a save always finishes its write.
        if (!Closing && !Actions.RequestClose())
            return 0;
        Closing = true;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        platform::win32::SetMainWindow(nullptr, nullptr);
        Handle = nullptr;
        if (QuitOnDestroy)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TListBox& TForm1::ListBox(ListId list) const {
    switch (list) {
    case ListId::Items:
        return *ListBox1;
    case ListId::Slots:
        return *ListBox2;
    case ListId::Modifiers:
        return *ListBox3;
    }
    return *ListBox1;
}

void TForm1::ApplyDeferredFonts() {
    // The Chinese font is looked for only when the first control that shows it appears: finding
    // it costs more than showing the window, and every such control is hidden at start.
    if (FontsApplied)
        return;
    FontsApplied = true;
    for (TListBox* list : {ListBox1.get(), ListBox3.get()}) {
        SendMessageW(list->Handle(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(platform::win32::SongFont(13)), FALSE);
        list->SetEntryHeight(EntryHeight); // a new font resets it
    }
    SendMessageW(Label4, WM_SETFONT, reinterpret_cast<WPARAM>(platform::win32::SongFont(24)),
                 FALSE);
    // Sized to its caption, as a label sizes itself.
    HDC dc = GetDC(Label4);
    HGDIOBJ old = SelectObject(dc, platform::win32::SongFont(24));
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"loading..", 9, &extent);
    SelectObject(dc, old);
    ReleaseDC(Label4, dc);
    SetWindowPos(Label4, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void TForm1::SetListVisible(ListId list, bool visible) {
    if (visible)
        ApplyDeferredFonts();
    ShowWindow(ListBox(list).Handle(), visible ? SW_SHOW : SW_HIDE);
    if (list == ListId::Items)
        SetFindBoxShown(visible); // finding goes with the item list
}

void TForm1::SetLoadingLabelVisible(bool visible) {
    if (visible)
        ApplyDeferredFonts();
    ShowWindow(Label4, visible ? SW_SHOW : SW_HIDE);
}

void TForm1::SetFindBoxShown(bool shown) {
    for (HWND control : {Label5, Edit4}) {
        ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
        EnableWindow(control, shown);
    }
    if (shown)
        StartIndexing();
}

void TForm1::SetButtonEnabled(ButtonId button, bool enabled) {
    HWND target = button == ButtonId::Load     ? Button1
                  : button == ButtonId::Modify ? Button2
                                               : Button3;
    if (!enabled && GetFocus() == target) // a disabled control would keep the keyboard
        SetFocus(GetNextDlgTabItem(Handle, target, FALSE));
    EnableWindow(target, enabled);
}

int TForm1::SelectedPosition(ListId list) const {
    return ListBox(list).SelectedPosition();
}

void TForm1::SetBoxText(BoxId box, const std::string& text) {
    HWND target = box == BoxId::Slot ? Edit1 : box == BoxId::Item ? Edit2 : Edit3;
    SetWindowTextW(target, platform::win32::WideFromAnsi(text).c_str());
    SendMessageW(target, EM_SETSEL, 0, 0);
}

bool TForm1::AskForFile(std::string& fileName) {
    OpenDialog1.FileName = fileName;
    if (!OpenDialog1.Execute(Handle))
        return false;
    fileName = OpenDialog1.FileName;
    return true;
}

void TForm1::ShowMessage(const std::string& text) {
    platform::win32::ShowConfirmation(text);
}

bool TForm1::AskYesNo(const std::string& question) {
    return platform::win32::AskQuestion(Handle, question);
}

void TForm1::ShowError(const std::string& message) {
    platform::win32::ShowErrorBox(Handle, message);
}

void TForm1::ProcessMessages() {
    platform::win32::ProcessMessages();
}

void TForm1::CloseNow() {
    Closing = true;
    if (Handle != nullptr)
        DestroyWindow(Handle);
}

void TForm1::Find(int step) {
    const std::string query = platform::win32::WindowText(Edit4);
    if (!IsWindowVisible(ListBox1->Handle()) || query.empty()) {
        ShowNoMatch(false);
        return;
    }
    const int found =
        Finder.Find(*ListBox1, ListBox1->Revision(), query, ListBox1->SelectedPosition(), step);
    ShowNoMatch(found < 0);
    if (found >= 0)
        ListBox1->SelectPosition(found);
}

void TForm1::StartIndexing() {
    Finder.Restart(ListBox1->Revision());
    if (!IndexScheduled) {
        IndexScheduled = true;
        PostMessageW(Handle, IndexMessage, 0, 0);
    }
}

void TForm1::IndexSlice() {
    constexpr int Slice = 5000; // per message-loop turn
    IndexScheduled = Finder.IndexMore(*ListBox1, ListBox1->Revision(), Slice);
    if (IndexScheduled)
        PostMessageW(Handle, IndexMessage, 0, 0);
}

void TForm1::ShowNoMatch(bool noMatch) {
    if (noMatch == NoMatch)
        return;
    NoMatch = noMatch;
    // A red tint says nothing matched; the selection stays where it was.
    InvalidateRect(Edit4, nullptr, TRUE);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(Edit4);
    tool.lpszText = const_cast<wchar_t*>(noMatch ? L"\u65E0\u5339\u914D" : L""); // 无匹配
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}
