// UTF-8 and UTF-16 conversions.
#include "platform/Unicode.h"

#include <cstdint>

namespace platform {

namespace {
// Converts between UTF-8 and UTF-16 one code point at a time and goes on past malformed input,
// putting U+FFFD in its place. Each bulk conversion decodes a character from its input and writes
// it in the other form. DecodeUtf8 reports a length of at least one byte, which is what moves the
// UTF-8 loop forward.
constexpr char32_t Replacement = 0xFFFD;
} // namespace

// pos must be below text.size(): the lead byte is read without a check.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length) {
    const size_t i = pos;
    const auto lead = static_cast<uint8_t>(text[i]);
    length = 1;
    if (lead < 0x80)
        return lead;
    // 80 to C1 give 0: continuation bytes, and leads that could only start overlong pairs. F5 and
    // above come out as 3 here and are refused by the next test.
    const size_t need = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (need == 0 || lead >= 0xF5)
        return Replacement;
    char32_t cp = lead & (0x7F >> need);
    for (size_t k = 1; k < need; ++k) {
        // The offending byte is not counted, so it is decoded next: E2 82 41 gives U+FFFD with
        // length 2, then U+0041.
        if (i + k >= text.size() || (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
            return length = k, Replacement;
        cp = (cp << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    }
    length = need;
    const bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Replacement;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t cp = DecodeUtf8(text, i, length);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the low ten bits
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            cp = Replacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace platform
