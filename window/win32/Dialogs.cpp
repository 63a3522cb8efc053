// The program's boxes and the open dialog in Win32.
#include "window/win32/Dialogs.h"

#include "platform/Files.h"
#include "window/win32/Clipboard.h"
#include "window/win32/Fonts.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace window::win32 {

std::wstring ApplicationTitle() {
    return Wide(DefaultApplicationTitle(platform::ExecutablePath()));
}

bool SystemBoxesReadable() {
    // Worked out at the first call and kept for the rest of the run, so a font change in the
    // system meanwhile does not alter the choice of box.
    static const bool readable = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        HFONT message = CreateFontIndirectW(&metrics.lfMessageFont);
        const bool covers = FontCovers(message, FontSample);
        DeleteObject(message);
        return covers && FaceCovers(L"MS Shell Dlg"); // the face of the boxes' template
    }();
    return readable;
}

namespace {

// The system box's icon style for the box's icon; its sound too.
UINT IconStyle(BoxIcon icon) {
    // With neither icon the 0 gives a system box without one, and in Lay it is MB_OK, the default
    // sound, for MessageBeep.
    return icon == BoxIcon::Stop ? MB_ICONSTOP : icon == BoxIcon::Question ? MB_ICONQUESTION : 0;
}

// A button's caption as the system's boxes have it, in the system's language.
std::wstring ButtonText(int id) {
    using GetString = LPCWSTR(WINAPI*)(UINT);
    // Looked up by name at run time, so a user32 without this export still leaves the program
    // running, with the English captions below.
    const auto get = reinterpret_cast<GetString>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "MB_GetString")));
    // The function counts captions from 0 and the button ids start at 1: IDOK 1 asks for 0, IDYES
    // 6 for 5, IDNO 7 for 6.
    if (const LPCWSTR text = get != nullptr ? get(static_cast<UINT>(id - 1)) : nullptr)
        return text;
    return id == IDYES ? L"&Yes" : id == IDNO ? L"&No" : L"OK";
}

// The box of the program's own, for where the system's cannot show its text: a dialog with the
// system box's title, icon, text, buttons and default button, in the window's font, and
// Ctrl+C copying it as the system's box does.
class OwnBox {
  public:
    OwnBox(const ShownBox& box) : Box(box) {}

    // Blocks in the dialog's own message loop until Procedure calls EndDialog, and returns the
    // button id given there.
    int Run(HWND owner) {
        // An empty template; the controls are made once the dialog exists.
        struct alignas(DWORD) {
            DLGTEMPLATE Head;
            // The zero words that must follow the header: no menu, the standard dialog class, an
            // empty title. Lay sets the real title.
            WORD Menu = 0, Class = 0, Title = 0;
        } dialog{};
        dialog.Head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        // The object's address travels as the parameter of WM_INITDIALOG, the way the static
        // Procedure gets at it.
        return static_cast<int>(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.Head,
                                                        owner, &OwnBox::Procedure,
                                                        reinterpret_cast<LPARAM>(this)));
    }

  private:
    // Held by reference, so the box must outlive Run.
    const ShownBox& Box;
    // Ids in display order, filled by Lay; Copied and Procedure rely on it afterwards.
    std::vector<int> Buttons;

    std::wstring Copied() const {
        const std::wstring line = L"---------------------------\r\n";
        std::wstring buttons;
        for (int id : Buttons) {
            // Drops the & that marks the access key: "&Yes" and "&No" are copied as "Yes   No   ".
            for (wchar_t c : ButtonText(id))
                if (c != L'&')
                    buttons += c;
            buttons += L"   ";
        }
        return line + Wide(Box.Title) + L"\r\n" + line + Wide(Box.Text) + L"\r\n" + line + buttons +
               L"\r\n" + line;
    }

    static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
        // The keyboard focus is on a button, so the key arrives there and not at the dialog; hence
        // this subclass on each button. GetKeyState is negative while the key is down.
        if (message == WM_KEYDOWN && wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
            PutOnClipboard(GetParent(button), reinterpret_cast<const OwnBox*>(self)->Copied());
            return 0;
        }
        return DefSubclassProc(button, message, wParam, lParam);
    }

    // Works in client pixels: measures text and captions first, derives the box's size from them,
    // makes the controls, and last sizes and places the window around them.
    void Lay(HWND window) {
        SetWindowTextW(window, Wide(Box.Title).c_str());
        HFONT font = WindowFont();
        const int margin = Scale(12), gap = Scale(6), buttonHeight = Scale(23);
        // These are the system's shared icons, so nothing destroys them.
        HICON icon = Box.Icon == BoxIcon::Stop
                         ? LoadIconW(nullptr, MAKEINTRESOURCEW(32513)) /* IDI_HAND */
                     : Box.Icon == BoxIcon::Question
                         ? LoadIconW(nullptr, MAKEINTRESOURCEW(32514)) /* IDI_QUESTION */
                         : nullptr;
        const int iconSize = icon != nullptr ? GetSystemMetrics(SM_CXICON) : 0;

        // The text's size, wrapped within most of the screen's width.
        const std::wstring text = Wide(Box.Text);
        HDC screen = GetDC(window);
        // The measurements below hold only for the font selected here, the same one the controls
        // get; the old one goes back before the context is released.
        HGDIOBJ old = SelectObject(screen, font);
        // The narrower of 480 scaled pixels and three quarters of the screen: at 96 dpi, 480 on a
        // screen 1920 wide, 450 on one 600 wide. DT_CALCRECT draws nothing and sets right and
        // bottom to what the text takes.
        RECT textPlace{0, 0, std::min(Scale(480), GetSystemMetrics(SM_CXSCREEN) * 3 / 4), 0};
        DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &textPlace,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        // Two buttons mean Yes and No; any other number gives a single OK.
        Buttons = Box.Buttons.size() == 2 ? std::vector<int>{IDYES, IDNO} : std::vector<int>{IDOK};
        int buttonWidth = Scale(75);
        for (int id : Buttons) {
            const std::wstring caption = ButtonText(id);
            SIZE size{};
            GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &size);
            // All buttons share the width of the widest caption plus padding, and are never
            // narrower than 75 scaled pixels.
            buttonWidth = std::max<int>(buttonWidth, size.cx + Scale(16));
        }
        SelectObject(screen, old);
        ReleaseDC(window, screen);

        const int textLeft = margin + (iconSize > 0 ? iconSize + margin : 0);
        const int textHeight = std::max<int>(textPlace.bottom, iconSize);
        // The last button has no gap after it: two buttons of 75 with gaps of 6 take 2 * 81 - 6 =
        // 156, so with margins of 12 the box is at least 180 wide.
        const int rowWidth = static_cast<int>(Buttons.size()) * (buttonWidth + gap) - gap;
        const int width = std::max<int>(textLeft + textPlace.right + margin, rowWidth + 2 * margin);
        const int height = margin + textHeight + margin + buttonHeight + margin;
        const auto make = [&](const wchar_t* kind, const wchar_t* caption, DWORD style, int id,
                              int left, int top, int w, int h) {
            HWND control =
                CreateWindowExW(0, kind, caption, WS_CHILD | WS_VISIBLE | style, left, top, w, h,
                                window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            return control;
        };
        if (icon != nullptr) {
            HWND shown =
                make(L"STATIC", nullptr, SS_ICON, 0x14, margin, margin, iconSize, iconSize);
            SendMessageW(shown, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        }
        // Centres a text lower than the icon beside it: 16 high next to an icon of 32, it starts 8
        // below the margin. SS_NOPREFIX shows an & as it is, matching the DT_NOPREFIX of the
        // measuring.
        make(L"STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, 0xFFFF, textLeft,
             margin + (textHeight - textPlace.bottom) / 2, textPlace.right, textPlace.bottom);
        int left = (width - rowWidth) / 2;
        // Held to the last button there is, so a default of 1 in a box with only OK means OK.
        const int defaultId = Buttons[std::min<size_t>(Box.DefaultButton, Buttons.size() - 1)];
        for (int id : Buttons) {
            // The control's id is the answer's id, which WM_COMMAND brings back to Procedure.
            HWND button = make(L"BUTTON", ButtonText(id).c_str(),
                               WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                               id, left, height - margin - buttonHeight, buttonWidth, buttonHeight);
            SetWindowSubclass(button, &OwnBox::ButtonProcedure, 1,
                              reinterpret_cast<DWORD_PTR>(this));
            left += buttonWidth + gap;
        }
        // Tells the dialog which button Enter presses; the style alone only draws it as the
        // default.
        SendMessageW(window, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        SetFocus(GetDlgItem(window, defaultId));

        // Its size, centred on its owner, or on the screen without one.
        RECT frame{0, 0, width, height};
        // Grows the client size by title bar and borders; left and top turn negative, so the outer
        // size is taken as differences below.
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // A hidden owner is passed over too, and the box is centred on the screen.
        if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && IsWindowVisible(owner))
            GetWindowRect(owner, &around);
        const int w = frame.right - frame.left, h = frame.bottom - frame.top;
        // For an owner from 100 to 900 and a box 300 wide, left is (100 + 900 - 300) / 2 = 350,
        // with 250 on either side.
        SetWindowPos(window, nullptr, (around.left + around.right - w) / 2,
                     (around.top + around.bottom - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        MessageBeep(IconStyle(Box.Icon));
    }

    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            // Stored before Lay, because making and sizing the controls already sends messages
            // back to this procedure.
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            reinterpret_cast<OwnBox*>(lParam)->Lay(window);
            return FALSE; // the focus is set
        }
        auto* self = reinterpret_cast<OwnBox*>(GetWindowLongPtrW(window, DWLP_USER));
        // Messages that come before WM_INITDIALOG find no object yet and get the default handling.
        if (self == nullptr)
            return FALSE;
        // BN_CLICKED is 0, so the IDCANCEL command that the dialog manager sends for Esc or the
        // close button passes this test as well.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            int id = LOWORD(wParam);
            if (id == IDCANCEL) // Esc and the close button: No, or OK
                id = self->Buttons.size() == 2 ? IDNO : IDOK;
            EndDialog(window, id);
            return TRUE;
        }
        return FALSE;
    }
};

// The windows an ownerless box holds while it is up, as the system's task-modal box does.
struct TaskModal {
    // Only windows this object disabled itself, so one that was disabled before stays so
    // afterwards.
    std::vector<HWND> Disabled;
    TaskModal() {
        // Takes the calling thread's top-level windows. It has to run before the box is created,
        // or the box would be disabled with them.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM into) {
                if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                    EnableWindow(window, FALSE);
                    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&Disabled));
    }
    ~TaskModal() {
        for (HWND window : Disabled)
            EnableWindow(window, TRUE);
    }
};

} // namespace

BoxAnswer ShowBox(HWND owner, const ShownBox& box) {
    int answer = 0;
    if (SystemBoxesReadable()) {
        // MB_DEFBUTTON2 makes No the default when DefaultButton is 1; otherwise Yes is.
        const UINT buttons = box.Buttons.size() != 2  ? MB_OK
                             : box.DefaultButton == 1 ? MB_YESNO | MB_DEFBUTTON2
                                                      : MB_YESNO | MB_DEFBUTTON1;
        // Task-modal without an owner: it still holds every window of the program until
        // answered.
        const UINT modality = owner == nullptr ? MB_TASKMODAL : 0;
        answer = MessageBoxW(owner, Wide(box.Text).c_str(), Wide(box.Title).c_str(),
                             IconStyle(box.Icon) | buttons | modality);
    } else if (owner == nullptr) {
        // Lives until the end of this branch, so the windows are enabled again only after the box
        // has been answered.
        TaskModal held;
        answer = OwnBox(box).Run(nullptr);
    } else {
        answer = OwnBox(box).Run(owner);
    }
    // Whatever is neither Yes nor No comes out as Ok.
    return answer == IDYES ? BoxAnswer::Yes : answer == IDNO ? BoxAnswer::No : BoxAnswer::Ok;
}

// Changes fileName only when a name was chosen; a cancelled or failed dialog returns false and
// leaves it as it was.
bool TOpenDialog::Execute(HWND owner, std::string& fileName) const {
    // "description|pattern" becomes the system's "description\0pattern\0\0".
    std::wstring filter = Wide(Filter);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    // The list must end in an empty string: "Text|*.txt" becomes "Text\0*.txt\0\0". The zeros are
    // part of the string, so its length counts them.
    filter.append(2, L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring start = Wide(fileName);
    // Copies at most 32767 characters into the buffer of 32768, so the last one stays zero and
    // ends the name.
    std::copy(start.begin(),
              start.begin() + static_cast<std::ptrdiff_t>(std::min(start.size(), name.size() - 1)),
              name.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // No OFN_FILEMUSTEXIST: the name of a missing file is confirmed too, and the load reports it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog))
        return false;
    // Reads up to the first zero, not the whole buffer.
    fileName = Utf8(name.data());
    return true;
}

} // namespace window::win32
