// The memory stream's reads and writes.
#include "platform/MemoryStream.h"

#include "platform/Aside.h"

#include <utility>

#include "platform/Errors.h"

#include <cstring>
#include <new>

namespace platform {

void TMemoryStream::ReadBuffer(void* buffer, int64_t count) {
    // Comparing count with what is left avoids overflow in Pos + count: at size 10 and Pos 8, 2
    // passes and 3 raises, Pos unmoved.
    if (Pos < 0 || count < 0 || Pos > Size() || count > Size() - Pos)
        throw EReadError();
    if (count > 0)
        std::memcpy(buffer, Bytes.data() + Pos, static_cast<size_t>(count));
    Pos += count;
}

void TMemoryStream::WriteBuffer(const void* buffer, int64_t count) {
    if (Pos < 0 || count < 0)
        throw EWriteError();
    // A zero count never grows the buffer, even with Pos past its end.
    if (count == 0)
        return;
    const int64_t end = Pos + count;
    if (end > Size()) {
        try {
            // New bytes are zero, so a gap before Pos reads as zeros: size 4, Pos 6, count 2 gives
            // size 8.
            Bytes.resize(static_cast<size_t>(end));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
    }
    std::memcpy(Bytes.data() + Pos, buffer, static_cast<size_t>(count));
    Pos = end;
}

void TMemoryStream::Assign(std::vector<uint8_t>&& bytes) {
    Bytes = std::move(bytes);
    Pos = 0;
}

void TMemoryStream::Clear() {
    // The swap gives up the storage too; clear() would keep the capacity.
    std::vector<uint8_t>().swap(Bytes);
    Pos = 0;
}

std::vector<uint8_t> TMemoryStream::Take() {
    Pos = 0;
    return std::exchange(Bytes, {});
}

void ReleaseAside(TMemoryStream& stream) {
    std::vector<uint8_t> bytes = stream.Take();
    ReleaseAside(bytes);
}

void ReleaseWhile(TMemoryStream& stream, const std::function<void()>& meanwhile) {
    // Taken first, so meanwhile already sees an empty stream.
    std::vector<uint8_t> bytes = stream.Take();
    // Declared after bytes, so destroyed before them: the task refers to them.
    AsideTask release; // its end waits for the release, whatever meanwhile raises
    release.Begin([&bytes] {
        std::vector<uint8_t>().swap(bytes);
        return true;
    });
    meanwhile();
    release.Wait();
}

} // namespace platform
