// Texts for the wide functions.
#include "window/win32/Texts.h"

#include "platform/Ansi.h"

namespace window::win32 {

// Turns ANSI text wide by way of UTF-8, and reads a window's text back as UTF-8.
std::wstring WideFromAnsi(const std::string& ansi) {
    return Wide(platform::AnsiToUtf8(ansi));
}

std::string WindowText(HWND window) {
    // Room for the terminating null, which the resize drops: "abc" takes 4, then 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

} // namespace window::win32
