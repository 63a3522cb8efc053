#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable (the file system's own string).
std::string ExecutablePath();

// True only for a regular file (after following links); folders, FIFOs and devices are not.
bool IsRegularFile(const std::string& path);

// Reads a whole regular file, opened read-only. Raises EFOpenError when it cannot be opened
// (or is not a regular file, or is 2 GiB or larger), EOutOfMemory when it cannot be held,
// EReadError when it cannot be read to its end.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Replaces the file at path with data so that the file on disk is always either the old
// content or the complete new one: the data go to a new file in the same folder, are flushed,
// and the new file is renamed over the old. The old file is kept as path + ".bak". A link is
// followed, and the file it names is replaced. Raises EFCreateError when the file or its
// folder cannot be written, EWriteError when writing fails; either way the old file stays as it
// was and no temporary file is left behind.
void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size);

inline constexpr int64_t MaxFileSize = 0x7FFFFFFF; // sizes are signed 32-bit

} // namespace platform
