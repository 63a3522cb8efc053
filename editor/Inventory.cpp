// The inventory's slots as loaded and as edited, and their bytes.
#include "editor/Inventory.h"

namespace editor {

void Inventory::Load(const savefile::InventoryBlock& fileBytes, std::optional<int> capacity) {
    Bytes = fileBytes;
    LoadedValues = Values = savefile::DecodeSlotValues(fileBytes);
    ShownSlots = capacity;
}

savefile::InventoryBlock Inventory::Encoded() const {
    savefile::InventoryBlock block = Bytes;
    savefile::EncodeChangedSlots(LoadedValues, Values, block);
    return block;
}

} // namespace editor
