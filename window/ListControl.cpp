#include "window/ListControl.h"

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

} // namespace window
