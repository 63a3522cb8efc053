#include "catalogue/Readers.h"

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Yield.h"

#include <cstring>

namespace catalogue {

namespace {

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Offsets of every character of an ANSI text, with the text's end as a last sentinel.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    starts.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); i += platform::AnsiCharLength(text, i))
        starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// Characters first to last (1-based, inclusive) as a name line, cut at a NUL.
std::string NameLine(std::string_view text, const std::vector<size_t>& starts, int64_t first,
                     int64_t last) {
    if (last < first)
        return {};
    std::string_view line = text.substr(starts[first - 1], starts[last] - starts[first - 1]);
    return std::string(line.substr(0, line.find('\0')));
}

} // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < bytes.size()) {
        size_t start = p;
        while (p < bytes.size() && bytes[p] != '\r' && bytes[p] != '\n')
            ++p;
        lines.emplace_back(bytes.substr(start, p - start));
        if (p < bytes.size() && bytes[p] == '\r')
            ++p;
        if (p < bytes.size() && bytes[p] == '\n')
            ++p;
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    return SplitTextLines(AsText(platform::ReadWholeFile(path)));
}

std::vector<std::string> SelectIdentifierEntries(const std::vector<std::string>& lines,
                                                 bool itemPrefixRequired) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        std::string_view t = platform::TrimLeftAnsi(line);
        if (t.size() > 3 && (!itemPrefixRequired || t.substr(0, 3) == "itm")) {
            size_t space = t.find(' ');
            entries.emplace_back(space == std::string_view::npos ? std::string_view()
                                                                 : t.substr(0, space + 1));
        }
        platform::YieldToMessageLoop();
    }
    return entries;
}

NameTableText DecodeNameTable(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            units += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const size_t length = (lead & 0x20) ? 3 : 2;
        if (i + length > bytes.size())
            return {};
        char32_t cp = length == 3 ? (lead & 0x0F) : (lead & 0x1F);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF)
                return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        units += static_cast<char16_t>(cp);
        i += length;
    }
    NameTableText table;
    table.Text = platform::Utf16ToAnsi(units);
    table.Bound = static_cast<int64_t>(table.Text.size());
    if (!table.Text.empty() && table.Text[0] == '?')
        table.Text.erase(0, 1);
    return table;
}

NameTableText ReadNameTableText(const std::string& path) {
    return DecodeNameTable(AsText(platform::ReadWholeFile(path)));
}

std::vector<std::string> ScanItemNameLines(const NameTableText& table) {
    const std::string_view text = table.Text;
    const auto starts = CharacterStarts(text);
    const auto count = static_cast<int64_t>(starts.size() - 1);
    const int64_t bound = table.Bound - 1;
    std::vector<std::string> lines;
    int64_t p = 0, f = 0, crCount = 0;
    while (p < bound && p < count) {
        ++p;
        if (text[starts[p - 1]] == '\r') {
            if (++crCount % 2 == 1)
                lines.push_back(NameLine(text, starts, f + 1, p - 1));
            f = p;
            p += 5;
        }
        platform::YieldToMessageLoop();
    }
    return lines;
}

std::vector<std::string> ScanModifierNameLines(const NameTableText& table) {
    const std::string_view text = table.Text;
    const auto starts = CharacterStarts(text);
    const auto count = static_cast<int64_t>(starts.size() - 1);
    const int64_t last = std::min(table.Bound - 2, count);
    std::vector<std::string> lines;
    int64_t f = 0;
    for (int64_t p = 1; p <= last; ++p) {
        if (text[starts[p - 1]] == '\r') {
            lines.push_back(NameLine(text, starts, f + 1, p - 1));
            f = p;
            platform::YieldToMessageLoop();
        }
    }
    return lines;
}

} // namespace catalogue
