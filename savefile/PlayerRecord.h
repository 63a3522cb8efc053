// The player's record: backpack capacity and what the player wears.
#pragma once

// What the player's record, which stands right before the inventory block, tells of the
// backpack: how many of its slots the game shows.
#include "platform/MemoryStream.h"
#include "savefile/SlotCodec.h"

#include <array>
#include <cstdint>
#include <optional>

namespace savefile {

inline constexpr int MaxShownSlots = 90;

// 30 slots and 6 more for each point of Inventory Management, at most 90, read from the record
// before the block at anchorOffset - 856; none where the record does not read as expected (its
// notes not empty, or the file too short), so that nothing is said on a guess.
std::optional<int> BackpackCapacity(const platform::TMemoryStream& image, int32_t anchorOffset);

// What the player wears and wields: the 10 records right after the block (weapons 1 to 4, head,
// body, foot, hands, horse, food), read as slots; none where the file ends before them.
inline constexpr int WornCount = 10;
using WornValues = std::array<SlotValue, WornCount>;
std::optional<WornValues> WornRecords(const platform::TMemoryStream& image, int32_t anchorOffset);

} // namespace savefile
