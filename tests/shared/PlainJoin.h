// The join in its plain form, to compare the fast one with.
#pragma once

// The join in its plain form: every entry against every name line, in order, with the key
// taken from the entry's current text at each comparison. The reference for the fast join.
#include "catalogue/Assembly.h"
#include "platform/Ansi.h"

#include <string>
#include <vector>

inline void PlainJoin(std::vector<std::string>& entries, const std::vector<std::string>& lines) {
    for (auto& entry : entries)
        for (const auto& line : lines) {
            auto [head, tail] = catalogue::SplitNameLine(platform::TrimAnsi(line));
            if (head == platform::TrimAnsi(entry))
                entry += tail;
        }
}
