#include "platform/Files.h"
#include "platform/Errors.h"
#include "platform/FilesShared.h"

#include <new>

namespace platform {

namespace detail {

std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size) {
    if (size > MaxFileSize)
        throw EFOpenError(path, "The file is 2 GiB or larger, which is more than a save can be.");
    try {
        return std::vector<uint8_t>(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

} // namespace detail

} // namespace platform
