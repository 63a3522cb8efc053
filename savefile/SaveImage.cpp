// The save image: the anchor found, the block read and written, the file saved.
#include "savefile/SaveImage.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Yield.h"
#include "savefile/AnchorSearch.h"

#include <algorithm>
#include <cerrno>

namespace savefile {

// Loads a save file into memory, moves the 768-byte inventory block between that image and a
// separate working copy, and writes the image back to disk. The anchor offset found at the load is
// what the block functions take afterwards, and the block starts 856 bytes before it. Reads and
// writes go through the image's one current position, so each function sets it first, and nothing
// that runs during a yield may move it.
int32_t FindInventoryAnchor(const std::string& path, platform::TMemoryStream& image,
                            platform::FileIdentity* identity) {
    if (!platform::IsRegularFile(path)) {
        // Such a path names nothing at all: say so rather than fail later as an empty file.
        if (platform::IsNameTooLong(path))
            throw platform::EFOpenError(
                path, platform::SystemErrorText(platform::SystemError::NameTooLong));
        return 0;
    }
    platform::ReadWholeFile(path, image, identity);
    const int32_t size = static_cast<int32_t>(image.Size());
    uint8_t pattern[AnchorLength];
    image.SetPosition(int64_t{size} - AnchorTailDistance);
    image.ReadBuffer(pattern, AnchorLength); // fails for a file shorter than 24 bytes
    // The three bytes just read match at their own place, so the search has a result even without
    // an earlier copy. In a file of 1000 bytes they stand at 976; the same three bytes at 900
    // would make the result 900.
    return FindAnchorPatternYielding(image.Data(), size);
}

void ReadInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                        InventoryBlock& block) {
    // An anchor at 1000 puts the block at 144 to 911.
    image.SetPosition(int64_t{anchorOffset} - AnchorLead);
    for (uint8_t& byte : block) {
        image.ReadBuffer(&byte, 1);
        platform::YieldToMessageLoop();
    }
}

void WriteInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                         const InventoryBlock& block) {
    // Only the image in memory changes here; the file keeps its old bytes until SaveImageToFile.
    image.SetPosition(int64_t{anchorOffset} - AnchorLead);
    for (uint8_t byte : block) {
        image.WriteBuffer(&byte, 1);
        platform::YieldToMessageLoop();
    }
}

void SaveImageToFile(const platform::TMemoryStream& image, const std::string& path) {
    platform::WriteWholeFile(path, image.Data(), static_cast<size_t>(image.Size()));
}

void StageSaveImage(const platform::TMemoryStream& image, platform::SaveSession& session,
                    const platform::FileIdentity* expected) {
    session.Stage(image.Data(), static_cast<size_t>(image.Size()), expected);
}

bool IsFileAsLoaded(const std::string& path, const platform::TMemoryStream& image,
                    int32_t anchorOffset, const InventoryBlock& loaded) {
    const size_t imageSize = static_cast<size_t>(image.Size());
    // An anchor below 856 wraps start to a huge value: no offset then counts as inside the block,
    // and the whole image is compared.
    const size_t start = static_cast<size_t>(anchorOffset - AnchorLead);
    const size_t end = start + loaded.size();
    // What the file held at the load, a piece of it at a time: the image, with the block as
    // loaded where it stands.
    const auto same = [&](size_t at, const uint8_t* data, size_t length) {
        while (length > 0) {
            const bool inBlock = at >= start && at < end;
            // Each piece ends where the source of the expected bytes changes. With the block at
            // 144 to 911 in an image of 2000 bytes, one chunk holding the whole file is compared
            // as 144 bytes of image, 768 of `loaded` and 1088 of image.
            const size_t stop =
                inBlock ? end : (at < start ? std::min(start, imageSize) : imageSize);
            const size_t piece = std::min(length, stop - at);
            const uint8_t* expected = inBlock ? loaded.data() + (at - start) : image.Data() + at;
            if (!std::equal(data, data + piece, expected))
                return false;
            at += piece;
            data += piece;
            length -= piece;
        }
        return true;
    };
    int64_t size = -1;
    const bool taken =
        platform::ReadInChunks(path, size, [&](int64_t offset, const uint8_t* data, size_t length) {
            // The sizes must agree before any byte is compared: in a longer file, `same` would
            // reach the image's end with bytes still left.
            return static_cast<size_t>(size) == imageSize &&
                   same(static_cast<size_t>(offset), data, length);
        });
    // Compared again because the callback does not run when there is no chunk to hand it.
    return taken && static_cast<size_t>(size) == imageSize;
}

} // namespace savefile
