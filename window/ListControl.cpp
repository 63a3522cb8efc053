#include "window/ListControl.h"

#include "platform/Ansi.h"

namespace window {

void TListControl::SetMark(int index, std::string tip) {
    auto [at, added] = Marks.try_emplace(index, tip);
    if (!added && at->second == tip)
        return;
    at->second = std::move(tip);
    MarkChanged(index);
}

void TListControl::ClearMark(int index) {
    if (Marks.erase(index) > 0)
        MarkChanged(index);
}

const std::string* TListControl::MarkTip(int index) const {
    const auto found = Marks.find(index);
    return found == Marks.end() ? nullptr : &found->second;
}

void TListControl::SetDescription(int index, std::string description) {
    Descriptions[index] = std::move(description);
}

std::string TListControl::AccessibleDescription(int index) const {
    const auto found = Descriptions.find(index);
    std::string text = found == Descriptions.end() ? std::string() : found->second;
    if (const std::string* tip = MarkTip(index))
        text += (text.empty() ? "" : platform::Utf8ToAnsi("；")) +
                platform::Utf8ToAnsi(ChangedNote) + *tip;
    return text;
}

} // namespace window
