// The player's record read from before the inventory block.
#include "savefile/PlayerRecord.h"

#include "savefile/SaveImage.h"

#include <algorithm>

namespace savefile {

namespace {

// The record's layout, counted from the block's start: its skills, 4 bits each in 6 words, and
// after them its 16 notes of 13 bytes, whose length the skills' place depends on.
constexpr int64_t RecordLead = 320;
constexpr int64_t SkillsAt = 44;
constexpr int64_t NotesAt = SkillsAt + 6 * 4;
constexpr int64_t NoteCount = 16;
constexpr int64_t NoteSize = 13;
constexpr int InventoryManagement = 12;

uint32_t WordAt(const std::vector<uint8_t>& bytes, int64_t at) {
    const auto i = static_cast<size_t>(at);
    return uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
           uint32_t{bytes[i + 3]} << 24;
}

} // namespace

std::optional<int> BackpackCapacity(const platform::TMemoryStream& image, int32_t anchorOffset) {
    const std::vector<uint8_t>& bytes = image.Buffer();
    const int64_t record = int64_t{anchorOffset} - AnchorLead - RecordLead;
    if (record < 0 || int64_t{anchorOffset} - AnchorLead > static_cast<int64_t>(bytes.size()))
        return std::nullopt;
    // An empty note is a zero length, and only then do the skills stand where they are read.
    for (int64_t note = 0; note < NoteCount; ++note)
        if (WordAt(bytes, record + NotesAt + note * NoteSize) != 0)
            return std::nullopt;
    const uint32_t word = WordAt(bytes, record + SkillsAt + InventoryManagement / 8 * 4);
    const auto skill = static_cast<int>(word >> (4 * (InventoryManagement % 8)) & 0xF);
    return std::min(MaxShownSlots, 30 + 6 * skill);
}

std::optional<WornValues> WornRecords(const platform::TMemoryStream& image, int32_t anchorOffset) {
    const std::vector<uint8_t>& bytes = image.Buffer();
    const int64_t start = int64_t{anchorOffset} - AnchorLead + InventoryBlockSize;
    if (start < 0 || start + WornCount * SlotSize > static_cast<int64_t>(bytes.size()))
        return std::nullopt;
    WornValues worn;
    for (size_t k = 0; k < worn.size(); ++k)
        worn[k] = DecodeSlotValue(bytes.data() + start + static_cast<int64_t>(k) * SlotSize);
    return worn;
}

} // namespace savefile
