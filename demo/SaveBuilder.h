// Synthetic save images for the demo, the tests and the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace demo {

// A save image of `size` bytes (at least 24) whose anchor pattern, the three bytes 24 before its
// end, first occurs at anchorOffset. Every other byte is drawn from `seed` and avoids the pattern.
std::vector<uint8_t> BuildSave(size_t size, size_t anchorOffset, unsigned seed);

// Writes slot records into the inventory block of a built save, slot 1 first: item and modifier
// for each, item 0 as the empty-slot marker. Slots past the list are left empty.
void PutSlots(std::vector<uint8_t>& save, size_t anchorOffset,
              const std::vector<std::pair<int, int>>& slots);

} // namespace demo
