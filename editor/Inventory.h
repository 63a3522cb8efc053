// The inventory as the editor holds it.
#pragma once

// The inventory as the editor holds it: each slot's value as loaded and as it stands now, the
// block's bytes as the file held them, and how many slots the game shows.
#include "savefile/SlotCodec.h"

#include <optional>

namespace editor {

class Inventory {
  public:
    // Reads the block as the file holds it; yields after each slot. capacity: the slots the game
    // shows, none where that is not known.
    void Load(const savefile::InventoryBlock& fileBytes, std::optional<int> capacity);

    // Slot 1 to 96.
    const savefile::SlotValue& Now(int slot) const { return Values.at(Index(slot)); }
    const savefile::SlotValue& Loaded(int slot) const { return LoadedValues.at(Index(slot)); }
    void Set(int slot, const savefile::SlotValue& value) { Values.at(Index(slot)) = value; }
    bool Changed(int slot) const { return Now(slot) != Loaded(slot); }
    std::optional<int> Capacity() const { return ShownSlots; }
    bool ShownByGame(int slot) const { return !ShownSlots || slot <= *ShownSlots; }

    const savefile::InventoryBlock& FileBytes() const { return Bytes; }
    // The file's bytes with what changed written in: what Save puts into the file.
    savefile::InventoryBlock Encoded() const;

  private:
    static size_t Index(int slot) { return static_cast<size_t>(slot - 1); }

    savefile::SlotValues LoadedValues{}, Values{};
    savefile::InventoryBlock Bytes{};
    std::optional<int> ShownSlots;
};

} // namespace editor
