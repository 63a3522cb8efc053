#include "catalogue/Assembly.h"

#include "catalogue/Locations.h"
#include "catalogue/Readers.h"
#include "platform/Ansi.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace catalogue {

namespace {

void FillWorkingList(platform::TStrings& working, const std::vector<std::string>& lines) {
    working.Clear();
    working.Assign(lines);
}

} // namespace

std::pair<std::string_view, std::string_view> SplitNameLine(std::string_view line) {
    for (size_t i = 0; i < line.size(); i += platform::AnsiCharLength(line, i))
        if (line[i] == '|')
            return {line.substr(0, i), line.substr(i + 1)};
    return {std::string_view(), line};
}

void StoreEntriesByPosition(platform::TStrings& catalogue, const std::vector<std::string>& entries) {
    for (size_t k = 0; k < entries.size(); ++k)
        catalogue.Put(static_cast<int>(k), entries[k]);
}

void JoinNames(platform::TStrings& catalogue, const std::vector<std::string>& nameLines) {
    // Lines by head, in list order: an entry's next match is the first line after its last
    // match whose head equals the entry's text at that moment.
    std::vector<std::string_view> tails(nameLines.size());
    std::unordered_map<std::string_view, std::vector<uint32_t>> linesByHead;
    for (size_t i = 0; i < nameLines.size(); ++i) {
        auto [head, tail] = SplitNameLine(platform::TrimAnsi(nameLines[i]));
        tails[i] = tail;
        linesByHead[head].push_back(static_cast<uint32_t>(i));
        platform::YieldToMessageLoop();
    }
    const int count = catalogue.Count();
    for (int j = 0; j < count; ++j) {
        std::string entry = catalogue.Get(j);
        bool changed = false;
        uint32_t next = 0;
        for (;;) {
            auto found = linesByHead.find(platform::TrimAnsi(entry));
            if (found == linesByHead.end())
                break;
            const auto& positions = found->second;
            auto line = std::lower_bound(positions.begin(), positions.end(), next);
            if (line == positions.end())
                break;
            entry += tails[*line];
            next = *line + 1;
            changed = true;
        }
        if (changed)
            catalogue.Put(j, entry);
        platform::YieldToMessageLoop();
    }
}

TBuildResult BuildCatalogues(const std::string& savePath, TCatalogueLists lists) {
    const std::string moduleName = ModuleNameFromSavePath(savePath);

    FillWorkingList(lists.WorkingList, ReadTextLines(ItemIdentifierListPath(moduleName)));
    StoreEntriesByPosition(lists.ItemCatalogue,
                           SelectIdentifierEntries(lists.WorkingList.ToVector(), true));
    lists.WorkingList.Clear();

    const auto itemTable = FindItemNameTable(moduleName);
    if (!itemTable)
        return TBuildResult::Abandoned;
    FillWorkingList(lists.WorkingList, ScanItemNameLines(ReadNameTableText(*itemTable)));
    JoinNames(lists.ItemCatalogue, lists.WorkingList.ToVector());
    lists.WorkingList.Clear();

    FillWorkingList(lists.WorkingList, ReadTextLines(ModifierIdentifierListPath()));
    StoreEntriesByPosition(lists.ModifierCatalogue,
                           SelectIdentifierEntries(lists.WorkingList.ToVector(), false));
    lists.WorkingList.Clear();

    if (const auto modifierTable = FindModifierNameTable(moduleName)) {
        FillWorkingList(lists.WorkingList, ScanModifierNameLines(ReadNameTableText(*modifierTable)));
        JoinNames(lists.ModifierCatalogue, lists.WorkingList.ToVector());
    }
    return TBuildResult::Completed;
}

} // namespace catalogue
