// Slot records decoded into their values and encoded back.
#include "savefile/SlotCodec.h"

#include "platform/Convert.h"
#include "platform/Yield.h"

#include <cstring>

namespace savefile {

// Turns the block's 8-byte slot records into item, modifier and amount values and back, in two
// ways. The text pair normalises the block while decoding and rewrites every slot while encoding.
// The number pair leaves the block alone while decoding and then writes only the differences, so
// EncodeChangedSlots needs a block that still holds the bytes `loaded` was read from. Both
// encoders share EncodeItem, which clears bytes 4 and 5, so an amount has to be written after it.
void DecodeInventoryBlock(InventoryBlock& block, SlotNumberTexts& itemTexts,
                          SlotNumberTexts& modifierTexts) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        InventorySlot& slot = SlotAt(block, slotNumber);
        uint8_t* bytes = slot.Bytes;
        std::memset(bytes + 2, 0, 5);
        if (slot.IsEmptyMarker())
            bytes[0] = bytes[1] = 0;
        // Comes after the marker test: done first, it would turn FF FF into FF 00, which reads as
        // item 255 instead of an empty slot.
        if (bytes[1] == 0xFF)
            bytes[1] = 0;
        itemTexts[slotNumber] = platform::IntToStr(slot.ItemNumber());
        platform::YieldToMessageLoop();
    }
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber)
        modifierTexts[slotNumber] = platform::IntToStr(SlotAt(block, slotNumber).ModifierNumber());
}

namespace {

void EncodeModifier(int modifier, uint8_t* bytes) {
    // Keeps the low 8 bits: 300 is stored as 44.
    bytes[7] = static_cast<uint8_t>(static_cast<uint32_t>(modifier) & 0xFF);
}

void EncodeItem(int number, uint8_t* bytes) {
    const auto item = static_cast<uint32_t>(number);
    // Item 1000 becomes E8 03: 3 in byte 1 and 232 in byte 0. Bits above the low 16 are dropped.
    bytes[1] = static_cast<uint8_t>((item / 256) & 0xFF);
    bytes[0] = static_cast<uint8_t>(item % 256);
    std::memset(bytes + 2, 0, 5);
    // Tests the stored bytes, not the number, so 65536 ends as an empty slot just as 0 does.
    if (bytes[0] == 0 && bytes[1] == 0)
        bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF; // the empty marker
}

} // namespace

void EncodeInventoryBlock(const SlotNumberTexts& itemTexts, const SlotNumberTexts& modifierTexts,
                          InventoryBlock& block) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        uint8_t* bytes = SlotAt(block, slotNumber).Bytes;
        EncodeModifier(platform::StrToInt(modifierTexts[slotNumber]), bytes);
        EncodeItem(platform::StrToInt(itemTexts[slotNumber]), bytes);
    }
}

SlotValue DecodeSlotValue(const uint8_t* bytes) {
    SlotValue value;
    const int low = bytes[0], high = bytes[1];
    // FF FF gives 0, 05 FF gives 5 and E8 03 gives 1000, the same numbers DecodeInventoryBlock
    // arrives at by changing the bytes.
    value.Item = high == 0xFF ? (low == 0xFF ? 0 : low) : high * 256 + low;
    value.Modifier = bytes[7];
    // Little-endian: 2C 01 gives 300.
    value.Amount = value.Item == 0 ? 0 : bytes[4] | bytes[5] << 8;
    return value;
}

SlotValues DecodeSlotValues(const InventoryBlock& block) {
    SlotValues values;
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        values[static_cast<size_t>(slotNumber - 1)] =
            DecodeSlotValue(block.data() + (slotNumber - 1) * SlotSize);
        platform::YieldToMessageLoop();
    }
    return values;
}

void EncodeChangedSlots(const SlotValues& loaded, const SlotValues& now, InventoryBlock& block) {
    for (int slotNumber = 1; slotNumber <= SlotCount; ++slotNumber) {
        uint8_t* bytes = SlotAt(block, slotNumber).Bytes;
        const SlotValue& before = loaded[static_cast<size_t>(slotNumber - 1)];
        const SlotValue& after = now[static_cast<size_t>(slotNumber - 1)];
        if (after.Modifier != before.Modifier)
            EncodeModifier(after.Modifier, bytes);
        // An unchanged item is not encoded again, so a record such as 05 FF keeps its FF.
        if (after.Item != before.Item)
            EncodeItem(after.Item, bytes);
        // A new item needs its amount written even when the number is the same as before, since
        // EncodeItem has just zeroed it. An emptied slot keeps those zeros.
        if (after.Item != 0 && (after.Item != before.Item || after.Amount != before.Amount)) {
            bytes[4] = static_cast<uint8_t>(after.Amount & 0xFF);
            bytes[5] = static_cast<uint8_t>(after.Amount >> 8 & 0xFF);
        }
    }
}

} // namespace savefile
