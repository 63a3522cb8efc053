// A slot's eight bytes and their values.
#pragma once

#include "savefile/SaveImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace savefile {

// One 8-byte slot record: item number little-endian in bytes 0 and 1, modifier in byte 7.
struct InventorySlot {
    uint8_t Bytes[SlotSize];

    uint16_t ItemNumber() const { return static_cast<uint16_t>(Bytes[0] | (Bytes[1] << 8)); }
    uint8_t ModifierNumber() const { return Bytes[7]; }
    bool IsEmptyMarker() const { return Bytes[0] == 0xFF && Bytes[1] == 0xFF; }
};

// The decimal texts of one number a slot (its item or its modifier), indexed by slot number 1
// to 96: the form the numbers take between the decode and the encode.
class SlotNumberTexts {
  public:
    std::string& operator[](int slot) { return Texts.at(static_cast<size_t>(slot - 1)); }
    const std::string& operator[](int slot) const {
        return Texts.at(static_cast<size_t>(slot - 1));
    }

  private:
    std::array<std::string, SlotCount> Texts;
};

static_assert(sizeof(InventorySlot) == SlotSize);

// Slot 1 to 96 of a block, in place.
inline InventorySlot& SlotAt(InventoryBlock& block, int slot) {
    return *reinterpret_cast<InventorySlot*>(block.data() + (slot - 1) * SlotSize);
}

// Normalises the working copy in place and fills both text arrays; yields after each slot's
// item text.
void DecodeInventoryBlock(InventoryBlock& block, SlotNumberTexts& itemTexts,
                          SlotNumberTexts& modifierTexts);

// Writes the numbers of both arrays into the working copy, keeping their low bits.
void EncodeInventoryBlock(const SlotNumberTexts& itemTexts, const SlotNumberTexts& modifierTexts,
                          InventoryBlock& block);

// What a slot holds, as numbers: its item and modifier as the decode reads them, and bytes 4 and
// 5 (an amount in byte 4, or hit points in both), which mean nothing in an empty slot.
struct SlotValue {
    int Item = 0;
    int Modifier = 0;
    int Amount = 0;
    bool operator==(const SlotValue&) const = default;
};
using SlotValues = std::array<SlotValue, SlotCount>; // slot 1 first

// One slot record as the decode reads it: bytes 0 and 1 as the item (0xFF FF empty, a high 0xFF
// read as 0), byte 7 the modifier, bytes 4 and 5 the amount where the slot is not empty.
SlotValue DecodeSlotValue(const uint8_t* bytes);

// The slots of a block as the file holds it, read as the decode reads them, without changing the
// block; yields after each slot. An empty slot's leftover bytes 4 and 5 read as no amount.
SlotValues DecodeSlotValues(const InventoryBlock& block);

// Writes into `block`, which holds the slots as the file held them, only what differs from what
// the load read: another item into bytes 0 to 3 as EncodeInventoryBlock writes it, with its
// amount in bytes 4 and 5 and 0 in byte 6; another amount alone into bytes 4 and 5; another
// modifier into byte 7. What the player did not change keeps the game's own bytes.
void EncodeChangedSlots(const SlotValues& loaded, const SlotValues& now, InventoryBlock& block);

} // namespace savefile
