// The readers of the game's text files: lines, identifier entries and name tables.
#pragma once

#include "catalogue/ItemKinds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// Lines split at CR, LF or CR LF (LF CR ends a line and then an empty one); a NUL ends the
// text. No code-page conversion: the bytes are taken as ANSI text.
std::vector<std::string> SplitTextLines(std::string_view bytes);
std::vector<std::string> ReadTextLines(const std::string& path);

// Identifier entries: each selected line, left-trimmed, up to and including its first space;
// "" for a line without a space. Lines of 3 bytes or fewer (after trimming) are skipped, and
// with the prefix required so is every line not starting with "itm". Yields after every line.
// With kinds given, each entry's line is read for its item kind (ItemKinds.h) in the same pass.
std::vector<std::string> SelectIdentifierEntries(const std::vector<std::string>& lines,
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
// Every odd CR-ended line among the first Bound - 1 characters, skipping five characters after
// each CR seen; yields after every NameScanBlock steps. Odd lines only, since the table gives each
// item two lines: its name, then its plural ("itm_x_pl|..."), which the catalogue does not show.
std::vector<std::string> ScanItemNameLines(const NameTableText& table);
// How many characters the item name scan looks at between two yields.
inline constexpr int NameScanBlock = 256;
// Every CR-ended line among the first Bound - 2 characters; yields after every line produced.
std::vector<std::string> ScanModifierNameLines(const NameTableText& table);

} // namespace catalogue
