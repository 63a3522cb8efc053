// The ordered list of texts.
#include "platform/Strings.h"

#include "platform/Errors.h"

namespace platform {

// Bounds checks and element access for lists of texts, in which a write at Count() is how a list
// grows and the bulk form is a run of such writes.
void TStrings::CheckGet(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(index);
}

void TStrings::CheckPut(int index) const {
    if (index < 0 || index > Count())
        throw EListError(index);
}

void TStrings::Assign(const std::vector<std::string>& texts) {
    // Emptied first, so that Put(i) meets i == Count() and appends.
    Clear();
    for (size_t i = 0; i < texts.size(); ++i)
        Put(static_cast<int>(i), texts[i]);
}

const std::string& TStringList::Item(int index) const {
    CheckGet(index);
    return Texts[static_cast<size_t>(index)];
}

void TStringList::Put(int index, std::string text) {
    CheckPut(index);
    if (index == Count())
        Texts.push_back(std::move(text));
    else
        Texts[static_cast<size_t>(index)] = std::move(text);
}

} // namespace platform
