// Synthetic save images with the anchor pattern at a chosen offset.
#include "demo/SaveBuilder.h"

#include "savefile/SaveImage.h"

#include <algorithm>
#include <random>

namespace demo {

namespace {
// Pattern bytes that the filler, drawn below 0xE0, never produces.
constexpr uint8_t Pattern[savefile::AnchorLength] = {0xF0, 0xF1, 0xF2};
} // namespace

// Makes reproducible save images in two steps: BuildSave lays seeded filler and both copies of the
// pattern, then PutSlots overwrites the inventory block, found by counting back AnchorLead bytes
// from the same anchor offset. The pattern must fit at anchorOffset, and PutSlots needs an offset
// of at least AnchorLead.
std::vector<uint8_t> BuildSave(size_t size, size_t anchorOffset, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() % 0xE0);
    std::copy(std::begin(Pattern), std::end(Pattern), bytes.end() - savefile::AnchorTailDistance);
    std::copy(std::begin(Pattern), std::end(Pattern),
              bytes.begin() + static_cast<std::ptrdiff_t>(anchorOffset));
    return bytes;
}

void PutSlots(std::vector<uint8_t>& save, size_t anchorOffset,
              const std::vector<std::pair<int, int>>& slots) {
    uint8_t* block = save.data() + anchorOffset - savefile::AnchorLead;
    for (size_t k = 0; k < savefile::SlotCount; ++k) {
        uint8_t* slot = block + k * savefile::SlotSize;
        const auto [item, modifier] = k < slots.size() ? slots[k] : std::pair<int, int>{0, 0};
        // Item 15 with modifier 1 gives 0F 00 00 00 00 00 00 01; an empty slot gives four FF and
        // then zeros, its modifier dropped. Bytes 4 and 5 are zeroed too, so hit points must be
        // written afterwards.
        const uint8_t record[savefile::SlotSize] = {
            item == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(item & 0xFF),
            item == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(item >> 8),
            item == 0 ? uint8_t{0xFF} : uint8_t{0},
            item == 0 ? uint8_t{0xFF} : uint8_t{0},
            0,
            0,
            0,
            static_cast<uint8_t>(item == 0 ? 0 : modifier)};
        std::copy(std::begin(record), std::end(record), slot);
    }
}

} // namespace demo
