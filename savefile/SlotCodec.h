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

// Texts indexed by slot number 1 to 96, each a plain decimal number once decoded.
class SlotTexts {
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
void DecodeInventoryBlock(InventoryBlock& block, SlotTexts& itemTexts, SlotTexts& modifierTexts);

// Writes the numbers of both arrays into the working copy, keeping their low bits.
void EncodeInventoryBlock(const SlotTexts& itemTexts, const SlotTexts& modifierTexts,
                          InventoryBlock& block);

// Writes into `block`, which holds the slots as the file held them, only the numbers that differ
// from those the load read: another item as EncodeInventoryBlock writes it, bytes 0 to 6 (the old
// item's amount or hit points do not belong to the new one), another modifier into byte 7. What
// the player did not change keeps the game's own bytes.
void EncodeChangedSlots(const SlotTexts& loadedItemTexts, const SlotTexts& loadedModifierTexts,
                        const SlotTexts& itemTexts, const SlotTexts& modifierTexts,
                        InventoryBlock& block);

} // namespace savefile
