// Whole-file buffers, and what runs between two chunks of a read or a write.
#include "platform/FileBuffers.h"

#include "platform/Errors.h"
#include "platform/Files.h"

#include <algorithm>
#include <new>

namespace platform::detail {

std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size) {
    if (size > MaxFileSize)
        throw EFOpenError(path, "The file is 2 GiB or larger, more than the editor can read.");
    try {
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(size));
        return bytes;
    } catch (const std::bad_alloc&) {
        // Put into the platform's own family of exceptions, like the refusal above.
        throw EOutOfMemory();
    }
}

// With size 5 and chunk 2 the steps are (0, 2), (2, 2) and (4, 1), with yields after the first two
// only. Size 0 runs no step and gives true. A chunk of 0 would never advance.
bool InChunks(size_t size, size_t chunk, const std::function<bool(size_t, size_t)>& step) {
    TimeSlice slice(1);
    for (size_t done = 0; done < size;) {
        const size_t length = std::min(size - done, chunk);
        if (!step(done, length))
            return false;
        done += length;
        if (done < size)
            YieldAfterStep(slice);
    }
    return true;
}

} // namespace platform::detail
