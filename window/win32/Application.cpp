/*
 * Keeps the main window and its key filter in two shared variables and passes the thread's
 * messages by them. The main loop and the two yielding loops all go through Dispatch, which offers
 * a message to the filter, then to the dialog-key handling, and only then to its window. Until
 * SetMainWindow has been called, both earlier stages are skipped. The other functions are helpers
 * for text, the clipboard, the title and the dpi.
 */
#include "window/win32/Application.h"

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "window/Boxes.h"

#include <algorithm>
#include <string>

namespace window::win32 {

namespace {
HWND MainWindow = nullptr;
KeyFilter Filter;
} // namespace

std::wstring WideFromAnsi(const std::string& ansi) {
    return Wide(platform::AnsiToUtf8(ansi));
}

std::string WindowText(HWND window) {
    // One more than the length, for the terminating zero GetWindowTextW writes; the resize then
    // cuts to the count it returns, which leaves the zero out.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void SetMainWindow(HWND window, KeyFilter filter) {
    MainWindow = window;
    Filter = std::move(filter);
}

void Dispatch(MSG& message) {
    if (Filter && Filter(message))
        return;
    if (MainWindow != nullptr && IsDialogMessageW(MainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

void HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the main loop to see
            break;
        }
        Dispatch(message);
    }
}

void HandleInputAndPaint() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT))
        Dispatch(message);
}

void PutOnClipboard(HWND owner, const std::wstring& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr)
        return;
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    // The clipboard owns the memory once it takes it.
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return;
    }
    // Emptying also makes the owner the clipboard's owner, and must come before the new data is
    // set.
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory);
    CloseClipboard();
}

std::wstring ApplicationTitle() {
    return Wide(DefaultApplicationTitle(platform::ExecutablePath()));
}

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scale(int pixels) {
    // At 144 dpi 12 pixels become 12 * 144 / 96 = 18.
    return MulDiv(pixels, ScreenDpi(), 96);
}

} // namespace window::win32
