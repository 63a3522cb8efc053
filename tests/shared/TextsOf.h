// A list's texts, to compare whole.
#pragma once

#include "platform/Strings.h"

#include <string>
#include <string_view>
#include <vector>

namespace shared_test {

// A list's texts, in order, to compare whole.
inline std::vector<std::string> TextsOf(const platform::TStrings& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.push_back(list.Get(i));
    return texts;
}

// Lines that view a text, as texts of their own.
inline std::vector<std::string> TextsOf(const std::vector<std::string_view>& lines) {
    return {lines.begin(), lines.end()};
}

// Texts as the views a reader gives, into the texts themselves.
inline std::vector<std::string_view> ViewsOf(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

} // namespace shared_test
