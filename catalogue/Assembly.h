// The catalogues' assembly: the item and modifier lists a load shows, built step by step.
#pragma once

#include "catalogue/ItemKinds.h"
#include "platform/Strings.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catalogue {

enum class BuildResult { Completed, Abandoned };

// The three lists the assembly writes: the two catalogues and the working list, which it empties
// and which a completed build leaves holding the modifier name lines.
struct CatalogueLists {
    platform::TStrings& ItemCatalogue;
    platform::TStrings& ModifierCatalogue;
    platform::TStrings& WorkingList;
};

// What the build wrote: how many identifiers each catalogue got (entries past them are an earlier
// build's), and what the data says of each of them.
struct StoredData {
    int Items = 0;
    int Modifiers = 0;
    std::vector<ItemKind> ItemKinds;             // one an item entry
    std::vector<ModifierEffect> ModifierEffects; // one a modifier entry
};

// Builds both catalogues for the module the save belongs to, from the data files below the game
// folder (ending in a separator). Abandoned when the module has no item name table; file errors
// pass through, keeping what earlier steps stored.
BuildResult BuildCatalogues(const std::string& gameFolder, const std::string& savePath,
                            CatalogueLists lists, StoredData* stored = nullptr);
// The same from files read ahead (ModuleFiles.h), each taken at its step.
class ModuleFiles;
BuildResult BuildCatalogues(ModuleFiles& files, CatalogueLists lists, StoredData* stored = nullptr);

// Writes entry k at position k, appending past the end; entries beyond the new ones stay. The
// entries are moved into the catalogue.
void StoreEntriesByPosition(platform::TStrings& catalogue, std::vector<std::string>&& entries);

// A trimmed name line's head (before the first "|") and tail (after it); without a "|" the head
// is empty and the tail is the whole line.
std::pair<std::string_view, std::string_view> SplitNameLine(std::string_view trimmedLine);

// Appends to every entry the tails of the lines whose head equals the entry's current trimmed
// text, in line order. The result equals comparing every entry with every line in order.
void JoinNames(platform::TStrings& catalogue, const std::vector<std::string_view>& nameLines);

} // namespace catalogue
