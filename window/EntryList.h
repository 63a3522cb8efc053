// The entries of a list control, as the editor puts them.
#pragma once

#include "platform/Clock.h"
#include "platform/Strings.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// What a list control must hear of its entries' changes; it keeps no entries itself.
class EntryListObserver {
  public:
    virtual ~EntryListObserver() = default;
    virtual void EntriesCleared() = 0;
    // Entries were added at the end; the list now holds `count`.
    virtual void EntriesAppended(int count) = 0;
    virtual void EntryChanged(int index) = 0;
};

// A list box's entries, for every toolkit: the core's own bytes with the list rules, a revision
// that readers compare, filling in slices, and type-ahead.
class EntryList : public platform::TStringList {
  public:
    static constexpr std::chrono::milliseconds TypeAheadReset{500};

    explicit EntryList(EntryListObserver* observer = nullptr) : Observer(observer) {}

    void Put(int index, std::string text) override;
    void Clear() override;
    // In slices of platform::SliceBudget, the control told and a yield after each: a data
    // file's hundreds of thousands of lines, copied and shown at once, would hold the window
    // unpainted for tens of milliseconds. Clear frees the old entries the same way.
    void Assign(const std::vector<std::string>& texts) override;
    void Take(std::vector<std::string>&& texts) override;

    // Without the index check, for drawing what the control was told exists.
    const std::string& At(int index) const { return Texts[static_cast<size_t>(index)]; }
    // Grows with every change of the entries, so that a reader knows when to look again.
    uint64_t Revision() const { return Changes; }

    // The user typed `typed` (UTF-8) at `now`: the first entry that begins with everything typed
    // since a pause of TypeAheadReset, ignoring case; -1 when none does.
    int TypeAhead(std::string_view typed, platform::TimePoint now);

  private:
    EntryListObserver* Observer;
    uint64_t Changes = 0;
    std::string TypedText;
    platform::TimePoint TypedAt{};
};

// True when `text` begins with `prefix`, both UTF-8, comparing letters without their case (the
// Latin, Greek, Cyrillic and full-width letters that the code page holds).
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

} // namespace window
