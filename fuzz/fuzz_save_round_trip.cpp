// A save image through anchor search, block read, decode, encode and write: a second decode of
// what the encode wrote gives the same texts, and no byte outside the block changes.
#include "FuzzCheck.h"
#include "PlainAnchorSearch.h"
#include "platform/Errors.h"
#include "savefile/AnchorSearch.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"

#include <algorithm>
#include <vector>

using namespace savefile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The upper limit of 1 MiB (1 << 20 is 1048576 bytes) also keeps the size within int32_t for
    // the conversion below.
    if (size < AnchorTailDistance || size > (1u << 20))
        return 0;
    const auto n = static_cast<int32_t>(size);
    const int32_t anchor = FindAnchorPattern(data, n);
    FUZZ_CHECK(anchor == PlainAnchorSearch(data, n));
    // Each scan path must find the same anchor as the default search, which was itself compared
    // with the plain one.
    for (ScanPath path : ScanPaths)
        FUZZ_CHECK(FindAnchorPatternOn(path, data, n) == anchor);

    platform::TMemoryStream image;
    image.Assign(std::vector<uint8_t>(data, data + size));
    InventoryBlock block{};
    try {
        ReadInventoryBlock(image, anchor, block);
    } catch (const platform::EReadError&) {
        // A read may fail only if the block would start before the image, at a negative anchor -
        // AnchorLead. A read that fails for any other anchor breaks the check.
        FUZZ_CHECK(anchor < AnchorLead);
        return 0;
    }
    FUZZ_CHECK(anchor >= AnchorLead);
    SlotNumberTexts items, modifiers, itemsAgain, modifiersAgain;
    DecodeInventoryBlock(block, items, modifiers);
    EncodeInventoryBlock(items, modifiers, block);
    WriteInventoryBlock(image, anchor, block);
    FUZZ_CHECK(image.Size() == n);
    // The block covers start up to but not including start + InventoryBlockSize; the bytes on both
    // sides must equal the input.
    const size_t start = static_cast<size_t>(anchor - AnchorLead);
    for (size_t i = 0; i < size; ++i)
        if (i < start || i >= start + InventoryBlockSize)
            FUZZ_CHECK(image.Buffer()[i] == data[i]);
    InventoryBlock again = block;
    DecodeInventoryBlock(again, itemsAgain, modifiersAgain);
    // Slots are numbered from 1, so index 0 is not compared.
    for (int k = 1; k <= SlotCount; ++k) {
        FUZZ_CHECK(items[k] == itemsAgain[k]);
        FUZZ_CHECK(modifiers[k] == modifiersAgain[k]);
    }
    return 0;
}
