// The catalogues built from the game's files: item and modifier lists joined to their names.
#include "catalogue/Assembly.h"

#include "catalogue/Locations.h"
#include "catalogue/Readers.h"
#include "platform/Ansi.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace catalogue {

std::pair<std::string_view, std::string_view> SplitNameLine(std::string_view line) {
    for (size_t i = 0; i < line.size(); i += platform::AnsiCharLength(line, i))
        if (line[i] == '|')
            return {line.substr(0, i), line.substr(i + 1)};
    return {std::string_view(), line};
}

void StoreEntriesByPosition(platform::TStrings& catalogue,
                            const std::vector<std::string>& entries) {
    catalogue.Reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        catalogue.Put(static_cast<int>(k), entries[k]);
        platform::YieldToMessageLoop(); // a list on screen makes each entry cost something
    }
}

namespace {

// The name lines grouped by head, each group's lines in list order, in a few flat arrays: an
// open-addressing table from head to group, and the line numbers of all groups back to back.
class HeadIndex {
  public:
    explicit HeadIndex(const std::vector<std::string>& nameLines) : NameLines(nameLines) {
        const size_t count = nameLines.size();
        std::vector<uint32_t> groupOfLine(count);
        size_t capacity = 16;
        while (capacity < count + count / 2)
            capacity *= 2;
        Mask = capacity - 1;
        Slots.assign(capacity, -1);
        Groups.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string_view head = SplitNameLine(platform::TrimAnsi(nameLines[i])).first;
            groupOfLine[i] = static_cast<uint32_t>(FindOrAddGroup(head));
            platform::YieldToMessageLoop();
        }
        GroupStart.assign(Groups.size() + 1, 0);
        for (uint32_t group : groupOfLine)
            ++GroupStart[group + 1];
        for (size_t g = 1; g < GroupStart.size(); ++g)
            GroupStart[g] += GroupStart[g - 1];
        Lines.resize(count);
        // Each group is filled from its end, in descending line order, which moves every
        // group's end back to its start; one shift then gives the starts again.
        for (size_t i = count; i-- > 0;)
            Lines[--GroupStart[groupOfLine[i] + 1]] = static_cast<uint32_t>(i);
        GroupStart.erase(GroupStart.begin());
        GroupStart.push_back(static_cast<uint32_t>(count));
    }

    // The first line at or after `from` whose head is `key`; -1 when there is none.
    int64_t FirstMatch(std::string_view key, uint32_t from) const {
        const int32_t group = FindGroup(key, Hash(key));
        if (group < 0)
            return -1;
        auto first = Lines.begin() + GroupStart[static_cast<size_t>(group)];
        auto last = Lines.begin() + GroupStart[static_cast<size_t>(group) + 1];
        auto line = std::lower_bound(first, last, from);
        return line == last ? -1 : int64_t{*line};
    }

    // Matches are few, so a matched line's tail is split out again rather than kept for all.
    std::string_view Tail(int64_t line) const {
        return SplitNameLine(platform::TrimAnsi(NameLines[static_cast<size_t>(line)])).second;
    }

  private:
    struct Group {
        std::string_view Head;
        uint32_t HeadHash;
    };
    const std::vector<std::string>& NameLines;
    std::vector<Group> Groups;
    std::vector<int32_t> Slots; // group number, or -1
    size_t Mask = 0;
    std::vector<uint32_t> GroupStart; // lines of group g: Lines[GroupStart[g] .. GroupStart[g + 1])
    std::vector<uint32_t> Lines;

    static uint32_t Hash(std::string_view text) {
        return static_cast<uint32_t>(std::hash<std::string_view>()(text));
    }

    // The slot that holds head's group, or the empty slot where it would go.
    size_t SlotOf(std::string_view head, uint32_t hash) const {
        for (size_t slot = hash & Mask;; slot = (slot + 1) & Mask) {
            const int32_t group = Slots[slot];
            if (group < 0)
                return slot;
            const Group& g = Groups[static_cast<size_t>(group)];
            if (g.HeadHash == hash && g.Head == head)
                return slot;
        }
    }

    int32_t FindGroup(std::string_view head, uint32_t hash) const {
        return Slots[SlotOf(head, hash)];
    }

    int32_t FindOrAddGroup(std::string_view head) {
        const uint32_t hash = Hash(head);
        const size_t slot = SlotOf(head, hash);
        if (Slots[slot] < 0) {
            Slots[slot] = static_cast<int32_t>(Groups.size());
            Groups.push_back({head, hash});
        }
        return Slots[slot];
    }
};

} // namespace

void JoinNames(platform::TStrings& catalogue, const std::vector<std::string>& nameLines) {
    // An entry's next match is the first line after its last match whose head equals the
    // entry's text at that moment: the ordered comparison, without comparing every pair.
    const HeadIndex index(nameLines);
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

// The working list holds each file's lines in turn, as the load shows them; the steps read the
// same lines from the vector they were put from, rather than copying them back out of the list.
BuildResult BuildCatalogues(const std::string& gameFolder, const std::string& savePath,
                            CatalogueLists lists, StoredData* stored) {
    StoredData built;
    const std::string moduleName = ModuleNameFromSavePath(savePath);
    platform::TStrings& working = lists.WorkingList;

    // Each stage's texts are freed a slice at a time as it ends, as the working list's are.
    {
        auto itemLines = ReadTextLines(ItemIdentifierListPath(gameFolder, moduleName));
        working.Assign(itemLines);
        auto entries = SelectIdentifierEntries(itemLines, true, &built.ItemKinds);
        StoreEntriesByPosition(lists.ItemCatalogue, entries);
        built.Items = static_cast<int>(entries.size());
        working.Clear();
        platform::ReleaseInSlices(entries);
        platform::ReleaseInSlices(itemLines);
    }

    const auto itemTable = FindItemNameTable(gameFolder, moduleName);
    if (!itemTable)
        return BuildResult::Abandoned;
    {
        NameTableText table = ReadNameTableText(*itemTable);
        auto itemNames = ScanItemNameLines(table);
        platform::ReleaseAside(table.Text);
        working.Assign(itemNames);
        JoinNames(lists.ItemCatalogue, itemNames);
        working.Clear();
        platform::ReleaseInSlices(itemNames);
    }
    {
        const auto modifierLines = ReadTextLines(ModifierIdentifierListPath(gameFolder));
        working.Assign(modifierLines);
        const auto entries = SelectIdentifierEntries(modifierLines, false);
        StoreEntriesByPosition(lists.ModifierCatalogue, entries);
        built.Modifiers = static_cast<int>(entries.size());
        built.ModifierEffects.reserve(entries.size());
        for (const std::string& entry : entries) // each entry is its identifier and a space
            built.ModifierEffects.push_back(ModifierEffectOf(platform::TrimAnsi(entry)));
        working.Clear();
    }

    if (const auto modifierTable = FindModifierNameTable(gameFolder, moduleName)) {
        const auto modifierNames = ScanModifierNameLines(ReadNameTableText(*modifierTable));
        working.Assign(modifierNames);
        JoinNames(lists.ModifierCatalogue, modifierNames);
    }
    if (stored != nullptr)
        *stored = std::move(built);
    return BuildResult::Completed;
}

} // namespace catalogue
