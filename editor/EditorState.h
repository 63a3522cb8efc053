#pragma once

#include "platform/MemoryStream.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"

#include <string>

namespace editor {

// Everything the actions share, apart from the three lists that the window holds.
struct EditorState {
    std::string SavePath; // the name last confirmed in the file dialog
    platform::TMemoryStream SaveImage;
    int32_t AnchorOffset = 0;
    platform::FileIdentity LoadedFile;         // the file the image was read from, as it was then
    savefile::InventoryBlock InventoryBlock{}; // the working copy
    // The block as the file held it, before the decode normalised it: Save writes back what the
    // player did not change (amounts, hit points) from here.
    savefile::InventoryBlock LoadedBlock{};
    savefile::SlotTexts SlotItemTexts;
    savefile::SlotTexts SlotModifierTexts;
    // As the load read them: a slot whose texts differ from these is changed.
    savefile::SlotTexts LoadedItemTexts;
    savefile::SlotTexts LoadedModifierTexts;
};

} // namespace editor
