// The entries of a list control, with its type-ahead.
#include "window/EntryList.h"

#include "platform/Ansi.h"
#include "platform/Aside.h"
#include "platform/Unicode.h"
#include "platform/Yield.h"

#include <algorithm>

namespace window {

namespace {

char32_t FoldCase(char32_t letter) {
    const auto in = [letter](char32_t first, char32_t last) {
        return letter >= first && letter <= last;
    };
    if (in(U'A', U'Z') || (in(0xC0, 0xDE) && letter != 0xD7) || in(0x391, 0x3AB) ||
        in(0x410, 0x42F))
        return letter + 0x20;
    if (in(0x400, 0x40F))
        return letter + 0x50;
    if (in(0xFF21, 0xFF3A))
        return letter + 0x20;
    return letter;
}

} // namespace

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    size_t textAt = 0, prefixAt = 0;
    while (prefixAt < prefix.size()) {
        if (textAt >= text.size())
            return false;
        size_t textLength = 0, prefixLength = 0;
        if (FoldCase(platform::DecodeUtf8(text, textAt, textLength)) !=
            FoldCase(platform::DecodeUtf8(prefix, prefixAt, prefixLength)))
            return false;
        textAt += textLength;
        prefixAt += prefixLength;
    }
    return true;
}

void EntryList::Put(int index, std::string text) {
    const bool appending = index == Count();
    TStringList::Put(index, std::move(text));
    ++Changes;
    if (Observer == nullptr)
        return;
    if (appending)
        Observer->EntriesAppended(Count());
    else
        Observer->EntryChanged(index);
}

void EntryList::Clear() {
    ++Changes;
    std::vector<std::string> old;
    old.swap(Texts);
    if (Observer)
        Observer->EntriesCleared();
    // The list is empty already: the old entries go while the window is painted.
    platform::ReleaseInSlices(old);
}

void EntryList::Assign(const std::vector<std::string>& texts) {
    Clear();
    Texts.reserve(texts.size());
    // A few hundred entries at a time between looks at the clock.
    constexpr size_t Step = 256;
    platform::TimeSlice slice(1);
    for (size_t start = 0; start < texts.size(); start += Step) {
        const size_t end = std::min(texts.size(), start + Step);
        Texts.insert(Texts.end(), texts.begin() + static_cast<std::ptrdiff_t>(start),
                     texts.begin() + static_cast<std::ptrdiff_t>(end));
        const bool over = slice.Over();
        if (!over && end < texts.size())
            continue;
        ++Changes;
        if (Observer)
            Observer->EntriesAppended(Count());
        // The last slice ends with the list, before its budget: the throttle decides.
        over ? platform::YieldAtSliceEnd() : platform::YieldToMessageLoop();
    }
}

void EntryList::Take(std::vector<std::string>&& texts) {
    Clear();
    Texts = std::move(texts);
    ++Changes;
    if (Observer != nullptr)
        Observer->EntriesAppended(Count());
    platform::YieldToMessageLoop();
}

int EntryList::TypeAhead(std::string_view typed, platform::TimePoint now) {
    if (now - TypedAt > TypeAheadReset)
        TypedText.clear();
    TypedText += typed;
    TypedAt = now;
    // An entry's first n characters take at most 2n bytes: no more of it is decoded.
    const size_t needed = 2 * (TypedText.size() + 1);
    for (int position = 0; position < Count(); ++position) {
        const std::string& entry = Texts[static_cast<size_t>(position)];
        const std::string_view head(entry.data(), std::min(entry.size(), needed));
        if (StartsWithIgnoringCase(platform::AnsiToUtf8(head), TypedText))
            return position;
    }
    return -1;
}

} // namespace window
