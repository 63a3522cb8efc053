// The ANSI code page (CP936) the game's texts are in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The ANSI code page: every catalogue text is a byte string in it, where a character takes one
// or two bytes. It is CP936 (GBK) on every system, as on a Simplified-Chinese Windows, whatever
// the system's own language.

inline bool IsAnsiLeadByte(uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// Bytes of the character that starts at pos: 2 for a lead byte with a byte after it, else 1.
inline size_t AnsiCharLength(std::string_view text, size_t pos) {
    return IsAnsiLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Trimming removes codes 0 to 32; no byte of a double-byte character lies in that range, so a
// double-byte character is never removed.
inline bool IsTrimmable(char c) {
    return static_cast<uint8_t>(c) <= 32;
}
std::string_view TrimAnsi(std::string_view text);
std::string_view TrimLeftAnsi(std::string_view text);

// Builds the code page's tables now rather than at the first conversion, which would then take
// tens of milliseconds in the middle of a load.
void InitialiseCodePage();

// A UTF-16 code unit in the code page; "?" where it has none (the byte-order mark included).
void AppendAnsi(std::string& out, char16_t unit);

// For showing texts: undecodable bytes become U+FFFD.
std::string AnsiToUtf8(std::string_view text);
// The program's own UTF-8 texts in the code page.
std::string Utf8ToAnsi(std::string_view text);

} // namespace platform
