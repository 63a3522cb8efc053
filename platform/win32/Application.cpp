#include "platform/win32/Application.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Yield.h"
#include "platform/windows/Wide.h"

#include <map>

namespace platform::win32 {

namespace {
HWND MainWindow = nullptr;
KeyFilter Filter;
YieldThrottle Throttle;
} // namespace

std::wstring WideFromAnsi(const std::string& ansi) {
    return Wide(AnsiToUtf8(ansi));
}

std::string WindowText(HWND window) {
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
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

void ProcessMessages() {
    if (!Throttle.Due())
        return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the main loop to see
            break;
        }
        Dispatch(message);
    }
    Throttle.Ran();
}

void SetYieldThrottle(bool throttled) {
    Throttle.SetThrottled(throttled);
}

std::wstring ApplicationTitle() {
    return Wide(DefaultApplicationTitle(ExecutablePath()));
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
    return MulDiv(pixels, ScreenDpi(), 96);
}

namespace {
HFONT MakeFont(const wchar_t* face, int pixels, BYTE charset) {
    return CreateFontW(-Scale(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}
} // namespace

HFONT WindowFont() {
    static const HFONT font = MakeFont(L"MS Sans Serif", 11, DEFAULT_CHARSET);
    return font;
}

HFONT SongFont(int pixels) {
    static std::map<int, HFONT> fonts;
    HFONT& font = fonts[pixels];
    if (font == nullptr)
        font = MakeFont(L"\u5B8B\u4F53", pixels, GB2312_CHARSET); // 宋体
    return font;
}

} // namespace platform::win32
