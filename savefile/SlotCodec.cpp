#include "savefile/SlotCodec.h"

#include "platform/Convert.h"
#include "platform/Yield.h"

#include <cstring>

namespace savefile {

void DecodeInventoryBlock(InventoryBlock& block, SlotTexts& itemTexts, SlotTexts& modifierTexts) {
    for (int k = 1; k <= SlotCount; ++k) {
        InventorySlot& slot = SlotAt(block, k);
        uint8_t* b = slot.Bytes;
        std::memset(b + 2, 0, 5);
        if (slot.IsEmptyMarker())
            b[0] = b[1] = 0;
        if (b[1] == 0xFF)
            b[1] = 0;
        itemTexts[k] = platform::IntToStr(slot.ItemNumber());
        platform::YieldToMessageLoop();
    }
    for (int k = 1; k <= SlotCount; ++k)
        modifierTexts[k] = platform::IntToStr(SlotAt(block, k).ModifierNumber());
}

void EncodeInventoryBlock(const SlotTexts& itemTexts, const SlotTexts& modifierTexts,
                          InventoryBlock& block) {
    for (int k = 1; k <= SlotCount; ++k) {
        uint8_t* b = SlotAt(block, k).Bytes;
        const auto m = static_cast<uint32_t>(platform::StrToInt(modifierTexts[k]));
        b[7] = static_cast<uint8_t>(m & 0xFF);
        const auto a = static_cast<uint32_t>(platform::StrToInt(itemTexts[k]));
        b[1] = static_cast<uint8_t>((a / 256) & 0xFF);
        b[0] = static_cast<uint8_t>(a % 256);
        if (b[0] == 0 && b[1] == 0)
            b[0] = b[1] = b[2] = b[3] = 0xFF;
    }
}

} // namespace savefile
