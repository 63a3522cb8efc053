// Texts in the ANSI code page: conversions, character lengths, trimming.
#include "platform/Ansi.h"
#include "platform/CodePage.h"
#include "platform/Unicode.h"

#include <array>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Both directions of the code page as tables, built once: the system converters refuse or
// substitute characters in their own ways, and per-character calls would be slow.
struct CodePageTables {
    // Unicode code unit -> ANSI bytes: 0 = not representable, < 0x100 one byte, else lead/trail.
    std::array<uint16_t, 0x10000> FromUnicode{};
    // Single bytes and lead/trail pairs -> code unit; 0 = undefined.
    std::array<char16_t, 0x100> SingleToUnicode{};
    std::array<char16_t, 0x10000> PairToUnicode{};
};

std::unique_ptr<CodePageTables> BuildTables() {
    auto tables = std::make_unique<CodePageTables>();
    const detail::CodePageDecoder decode;
    if (!decode.Ready()) {
        for (unsigned byte = 0; byte < 0x80; ++byte)
            tables->SingleToUnicode[byte] = static_cast<char16_t>(byte);
    } else {
        for (unsigned code = 1; code < 0x100; ++code) {
            const char byte = static_cast<char>(code);
            if (!IsAnsiLeadByte(static_cast<uint8_t>(code)))
                tables->SingleToUnicode[code] = decode(&byte, 1);
        }
        for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
            if (!IsAnsiLeadByte(static_cast<uint8_t>(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                tables->PairToUnicode[(lead << 8) | trail] = decode(pair, 2);
            }
        }
    }
    // Where several codes decode to one character, the first (lowest) code encodes it.
    for (unsigned code = 0xFF; code > 0; --code)
        if (char16_t unit = tables->SingleToUnicode[code]; unit != 0)
            tables->FromUnicode[unit] = static_cast<uint16_t>(code);
    for (unsigned code = 0xFFFF; code >= 0x8000; --code)
        if (char16_t unit = tables->PairToUnicode[code]; unit != 0)
            tables->FromUnicode[unit] = static_cast<uint16_t>(code);
    tables->FromUnicode[0xFEFF] = 0; // the byte-order mark has no character of its own
    return tables;
}

// A static made once, not call_once: every character converted asks for the tables, and
// call_once costs a lock's worth on each call with MinGW's threads (a third of a large name
// table's conversion under wine).
const CodePageTables& Tables() {
    static const std::unique_ptr<CodePageTables> tables = BuildTables();
    return *tables;
}

} // namespace

void InitialiseCodePage() {
    Tables();
}

std::string_view TrimAnsi(std::string_view text) {
    text = TrimLeftAnsi(text);
    while (!text.empty() && IsTrimmable(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeftAnsi(std::string_view text) {
    while (!text.empty() && IsTrimmable(text.front()))
        text.remove_prefix(1);
    return text;
}

void AppendAnsi(std::string& out, char16_t unit) {
    if (unit == 0) {
        out += '\0';
        return;
    }
    uint16_t code = Tables().FromUnicode[unit];
    if (code == 0)
        out += '?';
    else if (code < 0x100)
        out += static_cast<char>(code);
    else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

std::string AnsiToUtf8(std::string_view text) {
    const auto& tables = Tables();
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<uint8_t>(text[i]);
        char16_t unit;
        if (AnsiCharLength(text, i) == 2) {
            unit = tables.PairToUnicode[(size_t{byte} << 8) | static_cast<uint8_t>(text[i + 1])];
            i += 2;
        } else {
            unit = tables.SingleToUnicode[byte];
            i += 1;
        }
        AppendUtf8(out, unit == 0 && byte != 0 ? 0xFFFD : unit); // 0: no character here
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string out;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t cp = DecodeUtf8(text, i, length);
        AppendAnsi(out, cp <= 0xFFFF ? static_cast<char16_t>(cp) : u'\xFFFD');
    }
    return out;
}

} // namespace platform
