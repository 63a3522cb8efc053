// A list's texts, to compare whole.
#pragma once

#include "platform/Strings.h"

#include <string>
#include <vector>

namespace shared_test {

// A list's texts, in order, to compare whole.
inline std::vector<std::string> TextsOf(const platform::TStrings& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.push_back(list.Get(i));
    return texts;
}

} // namespace shared_test
