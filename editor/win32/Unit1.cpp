/*
 * Implements the editor's window on plain Win32 controls. The constructor registers the window
 * class, builds the controls and runs FormCreate; Show then gives the message loop a key filter.
 * Key presses go through FilterKey, while window messages reach WindowProc, which finds the form
 * in the window's user data and passes them to OnMessage, and from there to Actions or Find. Both
 * were given the form and work on it through the overrides in the second half. Handle is null
 * before creation and after WM_DESTROY, and with Closing it keeps the ways of closing from
 * destroying the window twice.
 */
#include "editor/win32/Unit1.h"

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
using namespace editor::layout;

namespace {

constexpr const wchar_t* WindowClass = L"TForm1";
// Numbers from WM_APP up are reserved for a program's own messages, so this one cannot clash with
// those of the system or its controls.
constexpr UINT IndexMessage = WM_APP + 1;
constexpr COLORREF NoMatchColour =
    RGB(editor::NoMatchColour.Red, editor::NoMatchColour.Green, editor::NoMatchColour.Blue);
constexpr int FirstControlId = 101; // the control id of the table's first control

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Control ids follow the table's order: Button1 has index 2 and so the id 103, Edit4 has index 14
// and the id 115. OnMessage compares against the same sum.
int ControlIdOf(ControlId id) {
    return FirstControlId + static_cast<int>(id);
}

// A class name can be registered only once per module, so the static flag lets a second form reuse
// the first registration.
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
    // Windows expects a system colour given as a class brush to be its index plus one, so that
    // index 0 differs from no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);
}

// The high bit of the key state means the key is down. GetKeyState reports the state as of the
// message being handled, so a modifier released since then still counts.
bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

editor::FindKey FindKeyOf(WPARAM key) {
    switch (key) {
    case VK_RETURN:
        return editor::FindKey::Enter;
    case VK_F3:
        return KeyHeld(VK_SHIFT) ? editor::FindKey::ShiftF3 : editor::FindKey::F3;
    case VK_ESCAPE:
        return editor::FindKey::Escape;
    default:
        return editor::FindKey::Other;
    }
}

void SetFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// The list box member for a list's control, of a form or of a const one.
template <typename Form> auto& ListBoxAt(Form& form, ControlId id) {
    // Returns a reference to the owning pointer, so MakeControl can store a new list through it.
    // An id other than the first two gives ListBox3, so callers must pass only list ids.
    return id == ControlId::ListBox1   ? form.ListBox1
           : id == ControlId::ListBox2 ? form.ListBox2
                                       : form.ListBox3;
}

// As a label sizes itself.
void SizeToCaption(HWND control, HFONT font, const char* caption) {
    const std::wstring text = Wide(caption);
    HDC dc = GetDC(control);
    // A fresh device context holds a default font, so the label's own font must be selected for
    // the measurement. The old one goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SetWindowPos(control, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
}

} // namespace

// Actions and Find receive references to this form while it is still being built. FormCreate comes
// last because it uses the list boxes, which CreateControls makes.
TForm1::TForm1(std::string gameFolder, bool quitOnDestroy)
    : Actions(EditorState, *this, std::move(gameFolder)), Find(*this),
      QuitOnDestroy(quitOnDestroy) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(&TForm1::WindowProc);
    CreateControls();
    FormCreate();
}

// DestroyWindow sends WM_DESTROY to OnMessage at once, while the members are still alive, and that
// handler clears Handle. The brush is deleted after the window, since the find box may be painted
// with it until then.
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

// Creates one control from its table entry, scaling the 96-dpi measures. A list box is owned by
// its member and only its handle is returned; the others are plain child windows that go with
// their parent.
HWND TForm1::MakeControl(const ControlSpec& spec) {
    const DWORD shown = spec.ShownAtStart ? WS_VISIBLE : 0;
    if (spec.Kind == ControlKind::ListBox) {
        auto list = std::make_unique<TListBox>(Handle, ControlIdOf(spec.Id), spec.Left, spec.Top,
                                               spec.Width, spec.Height);
        HWND control = list->Handle();
        // The font goes first, because setting it resets the entry height.
        SetFont(control, platform::win32::WindowFont());
        list->SetEntryHeight(EntryHeight);
        ListBoxAt(*this, spec.Id) = std::move(list);
        return control;
    }
    const wchar_t* windowClass = L"STATIC";
    DWORD style = SS_LEFT, exStyle = 0;
    switch (spec.Kind) {
    case ControlKind::Button:
        windowClass = L"BUTTON";
        style = WS_TABSTOP | BS_PUSHBUTTON;
        break;
    case ControlKind::Box:
        windowClass = L"EDIT";
        style = WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::FindBox:
        windowClass = L"EDIT";
        style = ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Label:
    case ControlKind::ListBox:
        break;
    }
    // For a child window the menu argument carries the control id, which comes back in the low
    // word of WM_COMMAND.
    HWND control = CreateWindowExW(
        exStyle, windowClass, Wide(spec.Caption).c_str(), WS_CHILD | shown | style,
        Scale(spec.Left), Scale(spec.Top), Scale(spec.Width), Scale(spec.Height), Handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(spec.Id))), Instance(), nullptr);
    SetFont(control, platform::win32::WindowFont());
    return control;
}

void TForm1::CreateControls() {
    // WS_EX_CONTROLPARENT lets the message loop move the focus with Tab as in a dialog.
    Handle =
        CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, Wide(WindowCaption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Scale(FrameLeft), Scale(FrameTop),
                        Scale(OuterWidth), Scale(OuterHeight), nullptr, nullptr, Instance(), this);
    PlaceOnScreen();

    // The focus moves through the controls in their creation order.
    for (ControlId id : CreationOrder())
        Controls[static_cast<size_t>(id)] = MakeControl(Spec(id));
    // The entries stand in the order of ControlId, so entry i receives Controls[i]. The three null
    // entries are the list boxes, which MakeControl has already stored in their own members. A new
    // control needs an entry at its own index; the assertion checks only the count.
    HWND* const named[] = {nullptr, nullptr, &Button1, &Button2, nullptr, &Edit1,  &Edit2, &Edit3,
                           &Label1, &Label2, &Label3,  &Button3, &Label4, &Label5, &Edit4};
    static_assert(std::size(named) == ControlCount);
    for (size_t i = 0; i < ControlCount; ++i)
        if (named[i] != nullptr)
            *named[i] = Controls[i];
    OpenDialog1.Filter = OpenFilter;

    Tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              Handle, nullptr, Instance(), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by the find box's handle, and the tooltip subclasses that box to see
    // the mouse without any relaying here. ShowNoMatch must use the same hwnd and uId pair to
    // change the text.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(Edit4);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetFont(Tooltip, platform::win32::WindowFont()); // "无匹配" in a face that has it
    NoMatchBrush = CreateSolidBrush(NoMatchColour);
    Find.SetShown(false);
    ListBox2->OnClick = [this] { ListBox2Click(); };
}

void TForm1::PlaceOnScreen() {
    // The work area leaves out the taskbar. It comes as edges and FitFrame is given sizes: edges
    // 0, 40, 1920, 1080 become left 0, top 40, width 1920, height 1040.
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
    // The filter captures this form, so WM_DESTROY has to take it away again.
    platform::win32::SetMainWindow(Handle, [this](MSG& message) { return FilterKey(message); });
    ShowWindow(Handle, SW_SHOWNORMAL);
    UpdateWindow(Handle);
    SetFocus(Button1);
}

// Returns true when the key has been used up here. The order matters: Ctrl+F works from any
// control, then the find box gets its keys, then undo and redo, and Enter on a button comes last.
bool TForm1::FilterKey(MSG& message) {
    if (message.message != WM_KEYDOWN || (message.hwnd != Handle && !IsChild(Handle, message.hwnd)))
        return false;
    const WPARAM key = message.wParam;
    // The virtual key code of a letter is its capital, whatever the state of Shift.
    if (key == 'F' && KeyHeld(VK_CONTROL)) {
        Find.Activate();
        return true;
    }
    if (message.hwnd == Edit4 && Find.KeyPressed(FindKeyOf(key)))
        return true;
    // In the find box the undo and redo keys act on its text.
    if (message.hwnd != Edit4) {
        if (const auto command = editor::HistoryCommandOf(
                static_cast<int>(key), KeyHeld(VK_CONTROL), KeyHeld(VK_SHIFT), KeyHeld(VK_MENU))) {
            Actions.HistoryKeyPressed(*command);
            return true;
        }
    }
    // Enter presses the focused button, as Space does.
    if (key == VK_RETURN &&
        (message.hwnd == Button1 || message.hwnd == Button2 || message.hwnd == Button3)) {
        // The button answers BM_CLICK by sending its parent BN_CLICKED, so Enter takes the same
        // path through OnMessage as a mouse click.
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The form pointer passed to CreateWindowExW arrives here. Handle is set now because later
    // creation messages are handled before that call returns.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->Handle = window;
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no form is stored
    // yet.
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->OnMessage(window, message, wParam, lParam);
}

LRESULT TForm1::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED && id == ControlIdOf(ControlId::Button1))
            Button1Click();
        else if (code == BN_CLICKED && id == ControlIdOf(ControlId::Button2))
            Button2Click();
        else if (code == BN_CLICKED && id == ControlIdOf(ControlId::Button3))
            Button3Click();
        else if (id == ControlIdOf(ControlId::ListBox2))
            ListBox2->Notified(code);
        else if (id == ControlIdOf(ControlId::Edit4) && code == EN_CHANGE)
            Find.TextChanged();
        return 0;
    }
    case WM_MEASUREITEM: // the lists' entries, before their height is set
        // A list can ask this while it is being created, before MakeControl has stored it, so the
        // answer does not look the list up.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
            static_cast<UINT>(Scale(EntryHeight));
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // A list may be drawn while a later one is not yet created, hence the null check.
        for (TListBox* list : {ListBox1.get(), ListBox2.get(), ListBox3.get()})
            if (list != nullptr && item.hwndItem == list->Handle())
                list->Draw(item);
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
        // SetBkColor tints the ground behind the characters and the returned brush fills the rest
        // of the box, so both are needed for an even colour.
        if (reinterpret_cast<HWND>(lParam) == Edit4 && Find.NothingFound()) {
            SetBkColor(reinterpret_cast<HDC>(wParam), NoMatchColour);
            return reinterpret_cast<LRESULT>(NoMatchBrush);
        }
        break;
    // Posted by ScheduleSlice, so a slice of indexing runs from the message loop and not inside
    // the call that asked for it.
    case IndexMessage:
        Find.IndexSlice();
        return 0;
    case WM_CLOSE:
        // A close during an action waits for it, so that a save always finishes its write.
        if (!Closing && !Actions.RequestClose())
            return 0;
        // Set before the destruction, so that a further WM_CLOSE does not ask Actions again.
        Closing = true;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Drops the key filter, which would otherwise keep a pointer to a form that may be gone.
        // Clearing Handle afterwards keeps the destructor and CloseNow from destroying the window
        // again.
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
    return *ListBoxAt(*this, ControlOf(list));
}

void TForm1::ApplyDeferredFonts() {
    // The Chinese font is looked for only when the first control that shows it appears: finding
    // it costs more than showing the window, and every such control is hidden at start.
    if (FontsApplied)
        return;
    FontsApplied = true;
    for (ControlId id : DeferredFontControls()) {
        const ControlSpec& spec = Spec(id);
        HFONT font = platform::win32::SongFont(FontPixels(spec.Font));
        SetFont(Control(id), font);
        if (spec.Kind == ControlKind::ListBox) // a new font resets the entry height
            ListBoxAt(*this, id)->SetEntryHeight(EntryHeight);
        // Such a label was laid out for another font, so its size is measured again with the new
        // one.
        if (spec.AutoSize)
            SizeToCaption(Control(id), font, spec.Caption);
    }
}

// The fonts are set before the list appears, so it is not first drawn in the wrong one. The find
// box belongs to the items list and is told whenever that list is shown or hidden.
void TForm1::SetListVisible(ListId list, bool visible) {
    if (visible)
        ApplyDeferredFonts();
    ShowWindow(ListBox(list).Handle(), visible ? SW_SHOW : SW_HIDE);
    if (list == ListId::Items)
        Find.SetShown(visible);
}

void TForm1::SetLoadingLabelVisible(bool visible) {
    if (visible)
        ApplyDeferredFonts();
    ShowWindow(Label4, visible ? SW_SHOW : SW_HIDE);
}

void TForm1::SetButtonEnabled(ButtonId button, bool enabled) {
    HWND target = Control(ControlOf(button));
    // The focus moves to the next tab stop before the button is disabled, while the button can
    // still serve as the starting point.
    if (!enabled && GetFocus() == target) // a disabled control would keep the keyboard
        SetFocus(GetNextDlgTabItem(Handle, target, FALSE));
    EnableWindow(target, enabled);
}

void TForm1::SetBoxText(BoxId box, const std::string& text) {
    HWND target = Control(ControlOf(box));
    SetWindowTextW(target, platform::win32::WideFromAnsi(text).c_str());
    // Puts the caret at the start, so a text wider than the box shows its beginning.
    SendMessageW(target, EM_SETSEL, 0, 0);
}

// fileName is both the dialog's initial name and the result; on cancel it keeps its value.
bool TForm1::AskForFile(std::string& fileName) {
    OpenDialog1.FileName = fileName;
    if (!OpenDialog1.Execute(Handle))
        return false;
    fileName = OpenDialog1.FileName;
    return true;
}

platform::BoxAnswer TForm1::ShowBox(const platform::ShownBox& box) {
    // The confirmation, the one box without an icon, has no owner: it sits on the screen's
    // centre.
    return platform::win32::ShowBox(box.Icon == platform::BoxIcon::None ? nullptr : Handle, box);
}

std::string TForm1::ApplicationTitle() const {
    return platform::win32::Utf8(platform::win32::ApplicationTitle());
}

void TForm1::ProcessMessages() {
    platform::win32::ProcessMessages();
}

// Closes without asking Actions.RequestClose, unlike WM_CLOSE. Does nothing more than set the flag
// once the window is gone.
void TForm1::CloseNow() {
    Closing = true;
    if (Handle != nullptr)
        DestroyWindow(Handle);
}

std::string TForm1::Query() const {
    return platform::win32::WindowText(Edit4);
}

void TForm1::ShowNoMatch(bool noMatch) {
    // A red tint says nothing matched; the selection stays where it was.
    InvalidateRect(Edit4, nullptr, TRUE);
    const std::wstring tip = noMatch ? Wide(editor::NoMatchTip) : std::wstring();
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle;
    tool.uId = reinterpret_cast<UINT_PTR>(Edit4);
    tool.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Hiding a control does not take the keyboard from it, so the box is disabled as well.
void TForm1::ShowFindBox(bool shown) {
    for (HWND control : {Label5, Edit4}) {
        ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
        EnableWindow(control, shown);
    }
}

void TForm1::FocusFindBox() {
    SetFocus(Edit4);
    // The range 0 to -1 selects the whole text, so typing replaces the last query.
    SendMessageW(Edit4, EM_SETSEL, 0, -1);
}

void TForm1::ScheduleSlice() {
    PostMessageW(Handle, IndexMessage, 0, 0);
}
