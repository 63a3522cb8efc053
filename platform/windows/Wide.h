// UTF-8 and the wide strings of the Windows functions.
#pragma once

// UTF-8 and the wide strings of the Windows functions, which are UTF-16.
#include "platform/Unicode.h"

#include <string>
#include <string_view>

namespace platform::windows {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

inline std::string Utf8(std::wstring_view wide) {
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

} // namespace platform::windows
