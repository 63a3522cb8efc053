// CP936 by number, not the system's ANSI code page, so that Chinese names read the same on a
// Windows in any language.
#include "platform/CodePage.h"

#include <windows.h>

namespace platform::detail {

namespace {
constexpr UINT ChineseCodePage = 936;
}

CodePageDecoder::CodePageDecoder() : State(nullptr) {}
CodePageDecoder::~CodePageDecoder() = default;

bool CodePageDecoder::Ready() const {
    return IsValidCodePage(ChineseCodePage) != 0;
}

char16_t CodePageDecoder::operator()(const char* bytes, size_t length) const {
    wchar_t unit = 0;
    if (MultiByteToWideChar(ChineseCodePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length),
                            &unit, 1) != 1)
        return 0;
    return static_cast<char16_t>(unit);
}

} // namespace platform::detail
