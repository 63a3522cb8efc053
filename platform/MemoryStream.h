// A growable byte buffer with a position: a save image.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A growable byte buffer with a position, following these stream rules:
// any position may be set; a read must lie wholly inside the buffer; a write grows it.
class TMemoryStream {
  public:
    int64_t Size() const { return static_cast<int64_t>(Bytes.size()); }
    int64_t Position() const { return Pos; }
    void SetPosition(int64_t position) { Pos = position; }

    // Raises EReadError unless 0 <= position and position + count <= size.
    void ReadBuffer(void* buffer, int64_t count);
    // Raises EWriteError at a negative position; grows the buffer past its end.
    void WriteBuffer(const void* buffer, int64_t count);

    // Replaces the content, position 0. Raises EOutOfMemory when the bytes cannot be held.
    void Assign(std::vector<uint8_t>&& bytes);
    void Clear();
    // The content, handed over whole; the stream is empty after it.
    std::vector<uint8_t> Take();

    const uint8_t* Data() const { return Bytes.data(); }
    const std::vector<uint8_t>& Buffer() const { return Bytes; }

  private:
    std::vector<uint8_t> Bytes;
    int64_t Pos = 0;
};

// Empties the stream; a large content goes back to the system on a thread of its own, while the
// window's loop runs (a tenth of a second a gigabyte).
void ReleaseAside(TMemoryStream& stream);
// Empties the stream on a thread of its own while `meanwhile` runs (a confirmation shown, say),
// then waits for the thread, yielding to the window's loop.
void ReleaseWhile(TMemoryStream& stream, const std::function<void()>& meanwhile);

} // namespace platform
