// A list control's marks, dimmed entries and tips.
#include "window/ListControl.h"

#include "platform/Ansi.h"

namespace window {

namespace {
// Puts the entry's text into one of its maps; true when that changed it.
bool Put(std::map<int, std::string>& texts, int index, std::string text) {
    // The entry takes a copy of text, so text is still intact for the comparison and the move
    // below. A new index counts as a change even when its text is empty.
    auto [at, added] = texts.try_emplace(index, text);
    if (!added && at->second == text)
        return false;
    at->second = std::move(text);
    return true;
}
} // namespace

// Setting the same tip again does not reach MarkChanged; a new or different one does.
void ListControl::SetMark(int index, std::string tip) {
    if (Put(Marks, index, std::move(tip)))
        MarkChanged(index);
}

void ListControl::ClearMark(int index) {
    if (Marks.erase(index) > 0)
        MarkChanged(index);
}

// Null means no mark, while a mark with an empty tip gives a pointer to an empty string. The
// pointer leads into the map, so it dangles once ClearMark erases that index.
const std::string* ListControl::MarkTip(int index) const {
    const auto found = Marks.find(index);
    return found == Marks.end() ? nullptr : &found->second;
}

void ListControl::SetDimmed(int index, std::string note) {
    if (Put(Notes, index, std::move(note)))
        MarkChanged(index);
}

void ListControl::ClearDimmed(int index) {
    if (Notes.erase(index) > 0)
        MarkChanged(index);
}

namespace {
// The separator goes in only between two non-empty parts: "a" and "" give "a", without a trailing
// mark.
std::string Joined(std::string first, const std::string& second) {
    if (first.empty())
        return second;
    return second.empty() ? first : first + platform::Utf8ToAnsi("；") + second;
}
} // namespace

std::string ListControl::TipOf(int index) const {
    const std::string* tip = MarkTip(index);
    const auto note = Notes.find(index);
    return Joined(tip != nullptr ? *tip : std::string(),
                  note != Notes.end() ? note->second : std::string());
}

// Unlike marks and notes, a new description does not call MarkChanged.
void ListControl::SetDescription(int index, std::string description) {
    Descriptions[index] = std::move(description);
}

std::string ListControl::AccessibleDescription(int index) const {
    const auto found = Descriptions.find(index);
    std::string text = found == Descriptions.end() ? std::string() : found->second;
    // ChangedNote goes before the tip here, whereas TipOf gives the tip alone.
    if (const std::string* tip = MarkTip(index))
        text = Joined(text, platform::Utf8ToAnsi(ChangedNote) + *tip);
    const auto note = Notes.find(index);
    return note == Notes.end() ? text : Joined(text, note->second);
}

} // namespace window
