#include "catalogue/Assembly.h"

#include "catalogue/Locations.h"
#include "catalogue/Readers.h"
#include "platform/Ansi.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cstdint>
#include <functional>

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

void StoreEntriesByPosition(platform::TStrings& catalogue,
                            const std::vector<std::string>& entries) {
    for (size_t k = 0; k < entries.size(); ++k) {
        catalogue.Put(static_cast<int>(k), entries[k]);
        platform::YieldToMessageLoop(); // a list on screen makes each entry cost something
    }
}

namespace {

// The name lines grouped by head, each group's lines in list order, in a few flat arrays: an
// open-addressing table from head to group, and the line numbers of all groups back to back.
class THeadIndex {
  public:
    explicit THeadIndex(const std::vector<std::string>& nameLines) {
        const size_t count = nameLines.size();
        Tails.resize(count);
        std::vector<uint32_t> groupOfLine(count);
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        Mask = capacity - 1;
        Slots.assign(capacity, -1);
        for (size_t i = 0; i < count; ++i) {
            auto [head, tail] = SplitNameLine(platform::TrimAnsi(nameLines[i]));
            Tails[i] = tail;
            groupOfLine[i] = static_cast<uint32_t>(FindOrAddGroup(head));
            platform::YieldToMessageLoop();
        }
        GroupStart.assign(Heads.size() + 1, 0);
        for (uint32_t group : groupOfLine)
            ++GroupStart[group + 1];
        for (size_t g = 1; g < GroupStart.size(); ++g)
            GroupStart[g] += GroupStart[g - 1];
        Lines.resize(count);
        std::vector<uint32_t> filled(GroupStart.begin(), GroupStart.end() - 1);
        for (size_t i = 0; i < count; ++i)
            Lines[filled[groupOfLine[i]]++] = static_cast<uint32_t>(i);
    }

    // The first line at or after `from` whose head is `key`; -1 when there is none.
    int64_t FirstMatch(std::string_view key, uint32_t from) const {
        const int32_t group = FindGroup(key, std::hash<std::string_view>()(key));
        if (group < 0)
            return -1;
        auto first = Lines.begin() + GroupStart[static_cast<size_t>(group)];
        auto last = Lines.begin() + GroupStart[static_cast<size_t>(group) + 1];
        auto line = std::lower_bound(first, last, from);
        return line == last ? -1 : int64_t{*line};
    }

    std::string_view Tail(int64_t line) const { return Tails[static_cast<size_t>(line)]; }

  private:
    std::vector<std::string_view> Tails;
    std::vector<std::string_view> Heads; // one per group
    std::vector<size_t> HeadHashes;
    std::vector<int32_t> Slots; // group number, or -1
    size_t Mask = 0;
    std::vector<uint32_t> GroupStart; // lines of group g: Lines[GroupStart[g] .. GroupStart[g + 1])
    std::vector<uint32_t> Lines;

    int32_t FindGroup(std::string_view head, size_t hash) const {
        for (size_t slot = hash & Mask;; slot = (slot + 1) & Mask) {
            const int32_t group = Slots[slot];
            if (group < 0)
                return -1;
            if (HeadHashes[static_cast<size_t>(group)] == hash &&
                Heads[static_cast<size_t>(group)] == head)
                return group;
        }
    }

    int32_t FindOrAddGroup(std::string_view head) {
        const size_t hash = std::hash<std::string_view>()(head);
        size_t slot = hash & Mask;
        for (;; slot = (slot + 1) & Mask) {
            const int32_t group = Slots[slot];
            if (group < 0)
                break;
            if (HeadHashes[static_cast<size_t>(group)] == hash &&
                Heads[static_cast<size_t>(group)] == head)
                return group;
        }
        Slots[slot] = static_cast<int32_t>(Heads.size());
        Heads.push_back(head);
        HeadHashes.push_back(hash);
        return Slots[slot];
    }
};

} // namespace

void JoinNames(platform::TStrings& catalogue, const std::vector<std::string>& nameLines) {
    // An entry's next match is the first line after its last match whose head equals the
    // entry's text at that moment: the ordered comparison, without comparing every pair.
    const THeadIndex index(nameLines);
    const int count = catalogue.Count();
    for (int j = 0; j < count; ++j) {
        std::string entry = catalogue.Get(j);
        bool changed = false;
        for (int64_t line = index.FirstMatch(platform::TrimAnsi(entry), 0); line >= 0;
             line = index.FirstMatch(platform::TrimAnsi(entry), static_cast<uint32_t>(line + 1))) {
            entry += index.Tail(line);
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
        FillWorkingList(lists.WorkingList,
                        ScanModifierNameLines(ReadNameTableText(*modifierTable)));
        JoinNames(lists.ModifierCatalogue, lists.WorkingList.ToVector());
    }
    return TBuildResult::Completed;
}

} // namespace catalogue
