// The state the editor's actions share.
#pragma once

#include "editor/Inventory.h"
#include "platform/MemoryStream.h"
#include "savefile/SaveImage.h"

#include <string>

namespace editor {

// Everything the actions share, apart from the three lists that the window holds.
struct EditorState {
    std::string SavePath; // the name last confirmed in the file dialog
    platform::TMemoryStream SaveImage;
    int32_t AnchorOffset = 0;
    platform::FileIdentity LoadedFile;         // the file the image was read from, as it was then
    savefile::InventoryBlock InventoryBlock{}; // the working copy
    // Each slot as loaded and as it stands, and the block as the file held it: Save writes back
    // what the player did not change from there.
    Inventory Slots;
};

} // namespace editor
