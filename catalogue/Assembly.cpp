// The catalogues built from the game's files: item and modifier lists joined to their names.
#include "catalogue/Assembly.h"

#include "catalogue/ModuleFiles.h"
#include "catalogue/Readers.h"
#include "platform/Ansi.h"
#include "platform/Aside.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace catalogue {

std::pair<std::string_view, std::string_view> SplitNameLine(std::string_view line) {
    // A "|" with no byte of 0x80 or more before it is a character of its own, never the second
    // byte of one: the common head, an ASCII identifier, needs no walk by characters.
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos)
        return {std::string_view(), line};
    if (std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(bar),
                    [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return {line.substr(0, bar), line.substr(bar + 1)};
    for (size_t i = 0; i < line.size(); i += platform::AnsiCharLength(line, i))
        if (line[i] == '|')
            return {line.substr(0, i), line.substr(i + 1)};
    return {std::string_view(), line};
}

void StoreEntriesByPosition(platform::TStrings& catalogue, std::vector<std::string>&& entries) {
    if (static_cast<size_t>(catalogue.Count()) <= entries.size()) {
        // Every entry held is written over: the list takes the new ones at once.
        catalogue.Take(std::move(entries));
        return;
    }
    catalogue.Reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        catalogue.Put(static_cast<int>(k), std::move(entries[k]));
        platform::YieldToMessageLoop(); // a list on screen makes each entry cost something
    }
}

namespace {

// The name lines grouped by head, each group's lines in list order, in a few flat arrays: an
// open-addressing table from head to group, and the line numbers of all groups back to back.
// With hundreds of thousands of heads the table is larger than the processor's caches, so each
// slot holds its group's hash beside its number (a probe reads one array), a slot is fetched
// a few lines or entries ahead of its use, and a small filter that stays in the cache answers
// most keys that match no head, as an entry with its name already appended.
class HeadIndex {
  public:
    // How many lines or entries ahead a slot is fetched, where the table is larger than the
    // caches; 0 where it fits them, and fetching ahead costs more than it saves.
    size_t Ahead = 0;

    explicit HeadIndex(const std::vector<std::string_view>& nameLines) : NameLines(nameLines) {
        const size_t count = nameLines.size();
        std::vector<uint32_t> groupOfLine;
        groupOfLine.reserve(count);
        size_t capacity = 16, words = 8;
        while (capacity < 2 * count)
            capacity *= 2;
        while (words * 8 < count) // about 8 bits of filter a head
            words *= 2;
        Mask = capacity - 1;
        Ahead = capacity * sizeof(uint64_t) > (256u << 10) ? 8 : 0;
        // The largest tables' arrays are megabytes: zeroed and laid out with yields, as the lines
        // are grouped, since each would hold the window for milliseconds at once.
        platform::FillInSlices(Slots, capacity, uint64_t{0});
        Filter.assign(words, 0);
        FilterMask = words - 1;
        Heads.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (Ahead > 0 && i + Ahead < count)
                Prefetch(HeadOf(i + Ahead));
            groupOfLine.push_back(FindOrAddGroup(HeadOf(i)));
            platform::YieldToMessageLoop();
        }
        platform::FillInSlices(GroupStart, Heads.size() + 1, uint32_t{0});
        for (size_t i = 0; i < count; ++i) {
            ++GroupStart[groupOfLine[i] + 1];
            YieldNowAndThen(i);
        }
        for (size_t g = 1; g < GroupStart.size(); ++g) {
            GroupStart[g] += GroupStart[g - 1];
            YieldNowAndThen(g);
        }
        platform::FillInSlices(Lines, count, uint32_t{0});
        // Each group is filled from its end, in descending line order, which moves every
        // group's end back to its start; one shift then gives the starts again.
        for (size_t i = count; i-- > 0;) {
            Lines[--GroupStart[groupOfLine[i] + 1]] = static_cast<uint32_t>(i);
            YieldNowAndThen(i);
        }
        GroupStart.erase(GroupStart.begin());
        GroupStart.push_back(static_cast<uint32_t>(count));
    }

    // Starts fetching what a lookup of key will read.
    void Prefetch(std::string_view key) const {
        const uint64_t hash = Hash(key);
        __builtin_prefetch(&Slots[hash & Mask]);
        __builtin_prefetch(&Filter[FilterWord(hash)]);
    }

    // Its arrays, megabytes for the largest tables, given back on a thread of their own; the index
    // is empty after it.
    void Release() { platform::ReleaseAside(Heads, Slots, Filter, GroupStart, Lines); }

    // The first line at or after `from` whose head is `key`; -1 when there is none.
    int64_t FirstMatch(std::string_view key, uint32_t from) const {
        const uint64_t hash = Hash(key);
        if (!MayHold(hash))
            return -1;
        const uint64_t slot = Slots[SlotOf(key, hash)];
        if (slot == 0)
            return -1;
        const auto group = static_cast<size_t>(GroupOf(slot));
        auto first = Lines.begin() + GroupStart[group];
        auto last = Lines.begin() + GroupStart[group + 1];
        auto line = std::lower_bound(first, last, from);
        return line == last ? -1 : int64_t{*line};
    }

    // Matches are few, so a matched line's tail is split out again rather than kept for all.
    std::string_view Tail(int64_t line) const {
        return SplitNameLine(platform::TrimAnsi(NameLines[static_cast<size_t>(line)])).second;
    }

  private:
    const std::vector<std::string_view>& NameLines;
    std::vector<std::string_view> Heads; // by group
    std::vector<uint64_t> Slots;         // the hash's low half above the group number + 1; 0: empty
    size_t Mask = 0;
    std::vector<uint64_t> Filter; // two bits a head, in the word its hash picks
    size_t FilterMask = 0;
    std::vector<uint32_t> GroupStart; // lines of group g: Lines[GroupStart[g] .. GroupStart[g + 1])
    std::vector<uint32_t> Lines;

    // A yield in a few hundred steps of a loop far cheaper than a line's grouping.
    static void YieldNowAndThen(size_t step) {
        if (step % 256 == 0)
            platform::YieldToMessageLoop();
    }

    std::string_view HeadOf(size_t line) const {
        return SplitNameLine(platform::TrimAnsi(NameLines[line])).first;
    }
    static uint64_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }
    static uint32_t GroupOf(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
    size_t FilterWord(uint64_t hash) const { return (hash >> 32) & FilterMask; }
    static uint64_t FilterBits(uint64_t hash) {
        return (uint64_t{1} << ((hash >> 52) & 63)) | (uint64_t{1} << ((hash >> 58) & 63));
    }
    bool MayHold(uint64_t hash) const {
        const uint64_t bits = FilterBits(hash);
        return (Filter[FilterWord(hash)] & bits) == bits;
    }

    // The slot that holds head's group, or the empty slot where it would go.
    size_t SlotOf(std::string_view head, uint64_t hash) const {
        const auto tag = static_cast<uint32_t>(hash);
        for (size_t slot = hash & Mask;; slot = (slot + 1) & Mask) {
            const uint64_t held = Slots[slot];
            if (held == 0 || ((held >> 32) == tag && Heads[GroupOf(held)] == head))
                return slot;
        }
    }

    uint32_t FindOrAddGroup(std::string_view head) {
        const uint64_t hash = Hash(head);
        const size_t slot = SlotOf(head, hash);
        if (Slots[slot] == 0) {
            Heads.push_back(head);
            Slots[slot] = (uint64_t{static_cast<uint32_t>(hash)} << 32) | Heads.size();
            Filter[FilterWord(hash)] |= FilterBits(hash);
        }
        return GroupOf(Slots[slot]);
    }
};

} // namespace

namespace {

// Appends to entry the tail of each line whose head equals the entry's trimmed text at that
// moment, from its first match on.
void AppendMatches(const HeadIndex& index, std::string& entry, int64_t line) {
    for (; line >= 0;
         line = index.FirstMatch(platform::TrimAnsi(entry), static_cast<uint32_t>(line + 1)))
        entry += index.Tail(line);
}

// Joins entries 0 to count - 1: textOf(j) is entry j's text, and joined(j, first) is called for
// each entry with a match, its first matching line.
template <class TextOf, class Joined>
void JoinEach(const HeadIndex& index, int count, TextOf textOf, Joined joined) {
    // An entry's next match is the first line after its last match whose head equals the
    // entry's text at that moment: the ordered comparison, without comparing every pair.
    for (int j = 0; j < count; ++j) {
        const int ahead = j + static_cast<int>(index.Ahead);
        if (index.Ahead > 0 && ahead < count)
            index.Prefetch(platform::TrimAnsi(textOf(ahead)));
        const int64_t line = index.FirstMatch(platform::TrimAnsi(textOf(j)), 0);
        if (line >= 0)
            joined(j, line);
        platform::YieldToMessageLoop();
    }
}

// The entries past `from` that a list holds, joined as JoinNames joins them.
void JoinHeld(const HeadIndex& index, platform::TStrings& catalogue, int from) {
    const int count = catalogue.Count() - from;
    if (count <= 0)
        return;
    JoinEach(
        index, count, [&](int j) -> const std::string& { return catalogue.Item(from + j); },
        [&](int j, int64_t line) {
            // An entry is copied only once a line matches it.
            std::string entry = catalogue.Item(from + j);
            AppendMatches(index, entry, line);
            catalogue.Put(from + j, std::move(entry));
        });
}

// The new entries stored at their positions, joined to the module's name table where it has one:
// joined where they are, before the list holds them, and the entries a longer list kept past them
// joined there, so that the list ends as if the entries were stored first and the whole list
// joined, without a copy of each entry.
void StoreNamed(platform::TStrings& catalogue, std::vector<std::string>&& entries,
                const NameTableLines& names) {
    if (!names.Path) {
        StoreEntriesByPosition(catalogue, std::move(entries));
        return;
    }
    HeadIndex index(names.Lines);
    JoinEach(
        index, static_cast<int>(entries.size()),
        [&](int j) -> const std::string& { return entries[static_cast<size_t>(j)]; },
        [&](int j, int64_t line) { AppendMatches(index, entries[static_cast<size_t>(j)], line); });
    const int stored = static_cast<int>(entries.size());
    StoreEntriesByPosition(catalogue, std::move(entries));
    JoinHeld(index, catalogue, stored);
    index.Release();
}

// A name table taken after its entries were selected: what its read raised is raised with the
// entries stored, as they were before the table was waited for.
template <class Take>
auto TakeNames(Take take, platform::TStrings& catalogue, std::vector<std::string>& entries) {
    try {
        return take();
    } catch (...) {
        StoreEntriesByPosition(catalogue, std::move(entries));
        throw;
    }
}

} // namespace

void JoinNames(platform::TStrings& catalogue, const std::vector<std::string_view>& nameLines) {
    JoinHeld(HeadIndex(nameLines), catalogue, 0);
}

BuildResult BuildCatalogues(const std::string& gameFolder, const std::string& savePath,
                            CatalogueLists lists, StoredData* stored) {
    ModuleFiles files(gameFolder, savePath);
    return BuildCatalogues(files, lists, stored);
}

// Each stage's lines are views into its file's bytes, held by the stage: a working list of the
// build's own. The given working list gets the modifier name lines, which a completed build
// leaves there for the load to clear.
BuildResult BuildCatalogues(ModuleFiles& files, CatalogueLists lists, StoredData* stored) {
    StoredData built;
    platform::TStrings& working = lists.WorkingList;
    working.Clear();

    {
        TextLines itemLines = files.ItemLines();
        auto entries = SelectIdentifierEntries(itemLines.Lines, true, &built.ItemKinds);
        platform::ReleaseAside(itemLines.Lines, itemLines.Bytes);
        built.Items = static_cast<int>(entries.size());
        const auto itemNames =
            TakeNames([&] { return files.ItemNames(); }, lists.ItemCatalogue, entries);
        StoreNamed(lists.ItemCatalogue, std::move(entries), *itemNames);
        platform::ReleaseAside(entries);
        if (!itemNames->Path)
            return BuildResult::Abandoned;
        platform::ReleaseAside(itemNames->Lines, itemNames->Table.Text);
    }
    {
        TextLines modifierLines = files.ModifierLines();
        auto entries = SelectIdentifierEntries(modifierLines.Lines, false);
        built.Modifiers = static_cast<int>(entries.size());
        built.ModifierEffects.reserve(entries.size());
        for (const std::string& entry : entries) // each entry is its identifier and a space
            built.ModifierEffects.push_back(ModifierEffectOf(platform::TrimAnsi(entry)));
        const auto modifierNames =
            TakeNames([&] { return files.ModifierNames(); }, lists.ModifierCatalogue, entries);
        StoreNamed(lists.ModifierCatalogue, std::move(entries), *modifierNames);
        if (modifierNames->Path)
            working.Take(
                std::vector<std::string>(modifierNames->Lines.begin(), modifierNames->Lines.end()));
    }
    if (stored != nullptr)
        *stored = std::move(built);
    return BuildResult::Completed;
}

} // namespace catalogue
