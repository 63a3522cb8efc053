#include "savefile/SaveImage.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Yield.h"
#include "savefile/AnchorSearch.h"

#include <algorithm>
#include <cerrno>

namespace savefile {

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
    return FindAnchorPattern(image.Data(), size);
}

void ReadInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                        InventoryBlock& block) {
    image.SetPosition(int64_t{anchorOffset} - AnchorLead);
    for (uint8_t& byte : block) {
        image.ReadBuffer(&byte, 1);
        platform::YieldToMessageLoop();
    }
}

void WriteInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                         const InventoryBlock& block) {
    image.SetPosition(int64_t{anchorOffset} - AnchorLead);
    for (uint8_t byte : block) {
        image.WriteBuffer(&byte, 1);
        platform::YieldToMessageLoop();
    }
}

void SaveImageToFile(const platform::TMemoryStream& image, const std::string& path) {
    platform::WriteWholeFile(path, image.Data(), static_cast<size_t>(image.Size()));
}

std::string SaveImageToFile(const platform::TMemoryStream& image, platform::SaveSession& session,
                            const platform::FileIdentity* expected) {
    return session.Write(image.Data(), static_cast<size_t>(image.Size()), expected);
}

void ReleaseSaveImage(platform::TMemoryStream& image) {
    image.Clear();
}

bool IsImageAsLoaded(const std::vector<uint8_t>& bytes, const platform::TMemoryStream& image,
                     int32_t anchorOffset, const InventoryBlock& loaded) {
    if (bytes.size() != static_cast<size_t>(image.Size()))
        return false;
    const uint8_t* file = bytes.data();
    const size_t start = static_cast<size_t>(anchorOffset - AnchorLead);
    const size_t end = start + loaded.size();
    return std::equal(file, file + start, image.Data()) &&
           std::equal(loaded.begin(), loaded.end(), file + start) &&
           std::equal(file + end, file + bytes.size(), image.Data() + end);
}

} // namespace savefile
