// Finding catalogue entries by any part of them.
#pragma once

#include "platform/Strings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// Finds catalogue entries by any part of them: the identifier case-insensitively, the name with
// its white space ignored (name tables put spaces between the characters, a player types none).
// Entries are the catalogue's ANSI texts; queries are UTF-8 as typed.
class ItemFinder {
  public:
    // Indexes the entries; a new call replaces the index.
    void Index(const std::vector<std::string>& entries);
    // The same a piece at a time: Clear, then Add each entry in list order.
    void Clear();
    void Add(const std::string& entry);
    int Count() const { return static_cast<int>(Starts.size()) - 1; }

    // The first entry at or after `from` that holds the query, going on from the top after the
    // last entry; -1 when none does or the query is empty.
    int FindForward(std::string_view query, int from) const;
    // The same going up from `from`, on from the bottom after the first.
    int FindBackward(std::string_view query, int from) const;

    // What a query is compared as: white space removed, ASCII letters in lower case.
    static std::string Normalise(std::string_view utf8);

  private:
    int EntryAt(size_t offset) const;

    // Every entry's normalised UTF-8 text, each ending in a line break, back to back; entry i is
    // Text[Starts[i], Starts[i + 1]).
    std::string Text;
    std::vector<uint32_t> Starts{0};
};

// The finder a window's find field keeps over its item list. It indexes the list a slice at a time
// from the message loop, so that the first keystroke finds the index ready and no slice holds the
// window unpainted, and it starts anew whenever the list's revision moves on.
class ListFinder {
  public:
    // Drops the index; the next slices index the list at this revision from its top.
    void Restart(uint64_t revision);
    // Indexes more entries, for one slice of platform::SliceBudget; true while entries remain.
    bool IndexMore(const platform::TStrings& list, uint64_t revision);
    // The entry to select for query, from the selected one (-1: none) on: step 0 at or after it,
    // +1 after it, -1 before it; -1 when nothing matches. The whole list is indexed first.
    int Find(const platform::TStrings& list, uint64_t revision, std::string_view query,
             int selected, int step);

  private:
    void IndexUpTo(const platform::TStrings& list, uint64_t revision, int end);

    ItemFinder Items;
    uint64_t Revision = ~uint64_t{0}; // the list's revision the index was begun for
};

} // namespace window
