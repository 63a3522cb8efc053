#include "savefile/SlotCodec.h"

#include "platform/Convert.h"
#include "platform/Yield.h"

#include <cstring>

namespace savefile {

void DecodeInventoryBlock(InventoryBlock& block, SlotTexts& itemTexts, SlotTexts& modifierTexts) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        InventorySlot& slot = SlotAt(block, slotNumber);
        uint8_t* bytes = slot.Bytes;
        std::memset(bytes + 2, 0, 5);
        if (slot.IsEmptyMarker())
            bytes[0] = bytes[1] = 0;
        if (bytes[1] == 0xFF)
            bytes[1] = 0;
        itemTexts[slotNumber] = platform::IntToStr(slot.ItemNumber());
        platform::YieldToMessageLoop();
    }
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber)
        modifierTexts[slotNumber] = platform::IntToStr(SlotAt(block, slotNumber).ModifierNumber());
}

namespace {

void EncodeModifier(const std::string& text, uint8_t* bytes) {
    bytes[7] = static_cast<uint8_t>(static_cast<uint32_t>(platform::StrToInt(text)) & 0xFF);
}

void EncodeItem(const std::string& text, uint8_t* bytes) {
    const auto item = static_cast<uint32_t>(platform::StrToInt(text));
    bytes[1] = static_cast<uint8_t>((item / 256) & 0xFF);
    bytes[0] = static_cast<uint8_t>(item % 256);
    std::memset(bytes + 2, 0, 5);
    if (bytes[0] == 0 && bytes[1] == 0)
        bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF; // the empty marker
}

} // namespace

void EncodeInventoryBlock(const SlotTexts& itemTexts, const SlotTexts& modifierTexts,
                          InventoryBlock& block) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        uint8_t* bytes = SlotAt(block, slotNumber).Bytes;
        EncodeModifier(modifierTexts[slotNumber], bytes);
        EncodeItem(itemTexts[slotNumber], bytes);
    }
}

void EncodeChangedSlots(const SlotTexts& loadedItemTexts, const SlotTexts& loadedModifierTexts,
                        const SlotTexts& itemTexts, const SlotTexts& modifierTexts,
                        InventoryBlock& block) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        uint8_t* bytes = SlotAt(block, slotNumber).Bytes;
        // The texts are plain decimals, so equal texts are equal numbers.
        if (modifierTexts[slotNumber] != loadedModifierTexts[slotNumber])
            EncodeModifier(modifierTexts[slotNumber], bytes);
        if (itemTexts[slotNumber] != loadedItemTexts[slotNumber])
            EncodeItem(itemTexts[slotNumber], bytes);
    }
}

} // namespace savefile
