// The game's text files read into lines, identifiers and name tables.
#include "catalogue/Readers.h"

#include "platform/Ansi.h"
#include "platform/Aside.h"
#include "platform/Files.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cstring>

namespace catalogue {

namespace {

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A name line: the bytes from start up to the CR at end, cut at a NUL.
std::string_view NameLine(std::string_view text, size_t start, size_t end) {
    const std::string_view line = text.substr(start, end - start);
    return line.substr(0, line.find('\0'));
}

// Where the run of bytes below 0x80 that starts at `from` ends: at the first byte of 0x80 or
// more, the first `stop`, or the text's end. Eight bytes a step: a name table is mostly such
// runs.
size_t AsciiRunEnd(std::string_view text, size_t from, char stop) {
    constexpr uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    const uint64_t stops = Ones * static_cast<uint8_t>(stop);
    size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        const uint64_t x = word ^ stops; // a zero byte where the stop stands
        if (((word & Highs) | ((x - Ones) & ~x & Highs)) != 0)
            break;
    }
    while (at < text.size() && static_cast<uint8_t>(text[at]) < 0x80 && text[at] != stop)
        ++at;
    return at;
}

} // namespace

std::vector<std::string_view> SplitTextLines(std::string_view bytes) {
    // The text ends at its first NUL, looked for a chunk at a time with a yield after each: a
    // large file takes milliseconds to search.
    constexpr size_t Chunk = 1 << 20;
    for (size_t at = 0; at < bytes.size(); at += Chunk) {
        const size_t nul = bytes.substr(at, Chunk).find('\0');
        if (nul != std::string_view::npos) {
            bytes = bytes.substr(0, at + nul);
            break;
        }
        platform::YieldToMessageLoop();
    }
    // Room for a line every 8 bytes, more than the game's files have (room reserved costs no
    // memory until used); more lines grow the list, which moves only views. Lines end in LF or
    // CR LF, in CR alone in a few files.
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 8 + 1);
    // Each line ends at the next CR or LF, each found with memchr and kept until passed, so that
    // no byte is searched twice.
    const size_t size = bytes.size();
    const auto next = [&](char c, size_t from) {
        const void* found = std::memchr(bytes.data() + from, c, size - from);
        return found == nullptr
                   ? size
                   : static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
    };
    size_t p = 0, feedAt = next('\n', 0), returnAt = next('\r', 0);
    while (p < size) {
        if (feedAt < p)
            feedAt = next('\n', p);
        if (returnAt < p)
            returnAt = next('\r', p);
        const size_t lineEnd = std::min(feedAt, returnAt);
        lines.push_back(bytes.substr(p, lineEnd - p));
        p = lineEnd;
        if (p < size && bytes[p] == '\r')
            ++p;
        if (p < size && bytes[p] == '\n')
            ++p;
        platform::YieldToMessageLoop();
    }
    return lines;
}

TextLines ReadTextLines(const std::string& path) {
    TextLines text{platform::ReadWholeFile(path, true), {}};
    text.Lines = SplitTextLines(AsText(text.Bytes));
    return text;
}

// Bytes kept free after each entry: room for most names of the game's tables (half are 19 bytes
// or shorter, nine in ten 35).
constexpr size_t NameRoom = 32;

std::vector<std::string> SelectIdentifierEntries(const std::vector<std::string_view>& lines,
                                                 bool itemPrefixRequired,
                                                 std::vector<ItemKind>* kinds) {
    // Room for every entry at once: growing moves every entry held so far, without a yield.
    std::vector<std::string> entries;
    entries.reserve(lines.size());
    if (kinds != nullptr)
        kinds->reserve(kinds->size() + lines.size());
    for (const std::string_view line : lines) {
        std::string_view t = platform::TrimLeftAnsi(line);
        if (t.size() > 3 && (!itemPrefixRequired || t.substr(0, 3) == "itm")) {
            if (kinds != nullptr)
                kinds->push_back(ReadItemKind(t));
            size_t space = t.find(' ');
            const std::string_view entry =
                space == std::string_view::npos ? std::string_view() : t.substr(0, space + 1);
            // With room for the name the join appends to most entries: one block an entry, not
            // a second when it is named.
            entries.emplace_back();
            entries.back().reserve(entry.size() + NameRoom);
            entries.back() = entry;
        }
        platform::YieldToMessageLoop();
    }
    return entries;
}

NameTableText DecodeNameTable(std::string_view bytes) {
    NameTableText table;
    std::string& text = table.Text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            // A run of ASCII up to and with its line's end, at once.
            size_t end = AsciiRunEnd(bytes, i, '\n');
            const bool lineEnd = end < bytes.size() && bytes[end] == '\n';
            end += lineEnd ? 1 : 0;
            text.append(bytes.data() + i, end - i);
            i = end;
            if (lineEnd)
                platform::YieldToMessageLoop(); // a large table takes a while to convert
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
        platform::AppendAnsi(text, static_cast<char16_t>(cp));
        i += length;
    }
    table.Bound = static_cast<int64_t>(text.size());
    if (!text.empty() && text[0] == '?')
        text.erase(0, 1);
    return table;
}

NameTableText ReadNameTableText(const std::string& path) {
    std::vector<uint8_t> bytes = platform::ReadWholeFile(path, true);
    NameTableText table = DecodeNameTable(AsText(bytes));
    platform::ReleaseAside(bytes);
    return table;
}

// Positions count characters; `next` is always the byte offset of character p + 1.
std::vector<std::string_view> ScanItemNameLines(const NameTableText& table) {
    const std::string_view text = table.Text;
    const int64_t bound = table.Bound - 1;
    std::vector<std::string_view> lines;
    // Room for an odd line every 16 bytes, more than a table has (room reserved costs no memory
    // until used), without a count of the lines first; more lines grow the list of views.
    lines.reserve(text.size() / 16 + 1);
    int64_t p = 0, crCount = 0;
    size_t next = 0, lineStart = 0; // lineStart: byte offset just past the last CR seen
    int sinceYield = 0;
    while (p < bound && next < text.size()) {
        ++p;
        const size_t at = next;
        next += platform::AnsiCharLength(text, at);
        if (text[at] == '\r') {
            if (++crCount % 2 == 1)
                lines.push_back(NameLine(text, lineStart, at));
            lineStart = next;
            p += 5; // the five characters after a seen CR are not looked at
            for (int k = 0; k < 5 && next < text.size(); ++k)
                next += platform::AnsiCharLength(text, next);
        }
        // A yield per block of characters: one per character cost a quarter of a large load.
        if (++sinceYield == NameScanBlock) {
            sinceYield = 0;
            platform::YieldToMessageLoop();
        }
    }
    return lines;
}

std::vector<std::string_view> ScanModifierNameLines(const NameTableText& table) {
    const std::string_view text = table.Text;
    std::vector<std::string_view> lines;
    size_t next = 0, lineStart = 0;
    for (int64_t p = 1; p <= table.Bound - 2 && next < text.size(); ++p) {
        const size_t at = next;
        next += platform::AnsiCharLength(text, at);
        if (text[at] == '\r') {
            lines.push_back(NameLine(text, lineStart, at));
            lineStart = next;
            platform::YieldToMessageLoop();
        }
    }
    return lines;
}

} // namespace catalogue
