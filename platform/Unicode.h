// UTF-8 and UTF-16 conversions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 and UTF-16, whole characters both ways (a character beyond U+FFFF as a surrogate pair).
// Bytes that are no UTF-8 become U+FFFD; so does a surrogate that has no partner.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// The character that starts at text[pos] and its length in bytes; U+FFFD for bytes that are no
// UTF-8 (then the length covers what was read of them).
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length);
// One character, U+0000 to U+10FFFF, in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace platform
