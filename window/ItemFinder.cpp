// Finding catalogue entries by any part of them.
#include "window/ItemFinder.h"

#include "platform/Ansi.h"
#include "platform/Yield.h"

#include <algorithm>

namespace window {

namespace {

constexpr std::string_view IdeographicSpace = "\xE3\x80\x80"; // U+3000 in UTF-8

void AppendNormalised(std::string& out, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
        } else if (utf8.substr(i, IdeographicSpace.size()) == IdeographicSpace) {
            i += IdeographicSpace.size();
        } else {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++i;
        }
    }
}

} // namespace

std::string ItemFinder::Normalise(std::string_view utf8) {
    std::string out;
    AppendNormalised(out, utf8);
    return out;
}

void ItemFinder::Index(const std::vector<std::string>& entries) {
    Clear();
    Starts.reserve(entries.size() + 1);
    for (const std::string& entry : entries)
        Add(entry);
}

void ItemFinder::Clear() {
    Text.clear();
    Starts.assign(1, 0);
}

void ItemFinder::Add(const std::string& entry) {
    // UTF-8, in which no match can begin inside a character. Every entry ends in a line break,
    // and its identifier and name are kept apart by one: a query never holds white space, so no
    // match spans two parts.
    const std::string utf8 = platform::AnsiToUtf8(entry);
    const size_t space = utf8.find(' ');
    AppendNormalised(Text, std::string_view(utf8).substr(0, space));
    if (space != std::string::npos) {
        Text += '\n';
        AppendNormalised(Text, std::string_view(utf8).substr(space + 1));
    }
    Text += '\n';
    Starts.push_back(static_cast<uint32_t>(Text.size()));
}

int ItemFinder::EntryAt(size_t offset) const {
    return static_cast<int>(std::upper_bound(Starts.begin(), Starts.end(), offset) -
                            Starts.begin()) -
           1;
}

int ItemFinder::FindForward(std::string_view query, int from) const {
    const std::string needle = Normalise(query);
    const int count = Count();
    if (needle.empty() || count == 0)
        return -1;
    from = from < 0 || from >= count ? 0 : from;
    size_t found = Text.find(needle, Starts[static_cast<size_t>(from)]);
    if (found == std::string::npos)
        found = Text.find(needle); // on from the top: only entries before `from` are left
    return found == std::string::npos ? -1 : EntryAt(found);
}

int ItemFinder::FindBackward(std::string_view query, int from) const {
    const std::string needle = Normalise(query);
    const int count = Count();
    if (needle.empty() || count == 0)
        return -1;
    from = from < 0 || from >= count ? count - 1 : from;
    // The last match that starts in entry `from` or above; a match never reaches an entry's end.
    size_t found = Text.rfind(needle, Starts[static_cast<size_t>(from) + 1] - 1);
    if (found == std::string::npos)
        found = Text.rfind(needle); // on from the bottom
    return found == std::string::npos ? -1 : EntryAt(found);
}

void ListFinder::Restart(uint64_t revision) {
    Items.Clear();
    Revision = revision;
}

bool ListFinder::IndexMore(const platform::TStrings& list, uint64_t revision) {
    if (revision != Revision) // the list changed: index it anew
        Restart(revision);
    platform::LoopRan(); // a slice runs from the message loop: its budget starts now
    platform::TimeSlice slice(64);
    for (int entry = Items.Count(); entry < list.Count(); ++entry) {
        Items.Add(list.Get(entry));
        if (slice.Over())
            return entry + 1 < list.Count();
    }
    return false;
}

int ListFinder::Find(const platform::TStrings& list, uint64_t revision, std::string_view query,
                     int selected, int step) {
    IndexUpTo(list, revision, list.Count());
    return step < 0 ? Items.FindBackward(query, selected - 1)
                    : Items.FindForward(query, selected < 0 ? 0 : selected + step);
}

void ListFinder::IndexUpTo(const platform::TStrings& list, uint64_t revision, int end) {
    if (revision != Revision) // the list changed: index it anew
        Restart(revision);
    end = std::min(end, list.Count());
    for (int entry = Items.Count(); entry < end; ++entry)
        Items.Add(list.Get(entry));
}

} // namespace window
