// Pixel helpers for the drawn-look tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace shared_test {

// The commonest colour of some pixels (each 0xRRGGBB): the background of a drawn entry or field.
inline uint32_t CommonestColour(const std::vector<uint32_t>& pixels) {
    std::map<uint32_t, int> counts;
    for (uint32_t pixel : pixels)
        ++counts[pixel];
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace shared_test
