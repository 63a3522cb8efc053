// The readers of the game's text files: lines, identifier entries and name tables.
#pragma once

#include "catalogue/ItemKinds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// Lines split at CR, LF or CR LF (LF CR ends a line and then an empty one); a NUL ends the
// text. No code-page conversion: the bytes are taken as ANSI text. Each line is a view into
// bytes: hundreds of thousands of lines copied out cost more than reading the file. Yields
// after every line.
std::vector<std::string_view> SplitTextLines(std::string_view bytes);

// A data file's bytes and its lines, which view the bytes (and stay valid as they move).
struct TextLines {
    std::vector<uint8_t> Bytes;
    std::vector<std::string_view> Lines;
};
TextLines ReadTextLines(const std::string& path);

// Identifier entries: each selected line, left-trimmed, up to and including its first space;
// "" for a line without a space. Lines of 3 bytes or fewer (after trimming) are skipped, and
// with the prefix required so is every line not starting with "itm". Yields after every line.
// With kinds given, each entry's line is read for its item kind (ItemKinds.h) in the same pass.
std::vector<std::string> SelectIdentifierEntries(const std::vector<std::string_view>& lines,
                                                 bool itemPrefixRequired,
                                                 std::vector<ItemKind>* kinds = nullptr);

struct NameTableText {
    std::string Text;  // ANSI, without a leading "?"
    int64_t Bound = 0; // bytes of the converted text before that "?" was removed
};

// The table's UTF-8 converted to ANSI; any broken or cut sequence empties the whole text.
NameTableText DecodeNameTable(std::string_view bytes);
NameTableText ReadNameTableText(const std::string& path);

// Both scans stop by the table's Bound, the length of the converted text before its leading "?"
// was removed, so that the last characters of the text are never looked at.
// Each line is a view into the table's text, cut at a NUL.
// Every odd CR-ended line among the first Bound - 1 characters, skipping five characters after
// each CR seen; yields after every NameScanBlock steps. Odd lines only, since the table gives each
// item two lines: its name, then its plural ("itm_x_pl|..."), which the catalogue does not show.
std::vector<std::string_view> ScanItemNameLines(const NameTableText& table);
// How many characters the item name scan looks at between two yields.
inline constexpr int NameScanBlock = 256;
// Every CR-ended line among the first Bound - 2 characters; yields after every line produced.
std::vector<std::string_view> ScanModifierNameLines(const NameTableText& table);

} // namespace catalogue
