// Whole-file buffers and the chunks that reads and writes take between two yields.
#pragma once

#include "platform/Yield.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::detail {

// A buffer for the whole of a file of `size` bytes, empty, its room reserved: the read grows it
// a chunk at a time, so that no fill of the whole holds the window before the read begins. A
// file of 2 GiB or more is refused with EFOpenError before anything is read, and room that
// cannot be had raises EOutOfMemory.
std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size);

// How much a yielding read takes between two yields.
inline constexpr size_t YieldingReadChunk = 1u << 20;
// How much a save writes, and sends to the disk, between two yields: a few milliseconds' worth.
inline constexpr size_t YieldingWriteChunk = 2u << 20;
// A file compared with bytes in memory is read a piece at a time that stays in the processor's
// cache from its read to its compare.
inline constexpr size_t CompareChunk = 256u << 10;
// Runs step(offset, length) over size bytes a chunk at a time, with YieldAfterStep between two;
// false as soon as a step is.
bool InChunks(size_t size, size_t chunk, const std::function<bool(size_t, size_t)>& step);

} // namespace platform::detail
