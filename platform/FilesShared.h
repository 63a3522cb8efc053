#pragma once

// What both file layers share; not part of the platform's interface.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// A buffer for the whole of a file of `size` bytes: a file of 2 GiB or more is refused with
// EFOpenError before anything is read, and a buffer that cannot be had raises EOutOfMemory.
std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size);

// How much a yielding read takes between two yields.
inline constexpr size_t YieldingReadChunk = 1u << 20;

// name + suffix in at most limit bytes: where both do not fit, the name is cut, never inside a
// UTF-8 character, and "~" and eight hex digits of a digest of the whole name follow the cut.
std::string NameWithSuffix(const std::string& name, const std::string& suffix, size_t limit);

// A staging name is its prefix and StagingRandomLength random letters and digits, new at each
// use, so that nothing standing at one name can block a save.
inline constexpr size_t StagingRandomLength = 6;
// name + suffix, cut as NameWithSuffix cuts so that the random characters still fit the limit.
std::string StagingPrefix(const std::string& name, const std::string& suffix, size_t limit);
// StagingRandomLength lower-case letters and digits (one case, for a folder that ignores case).
std::string StagingRandomCharacters();

} // namespace platform::detail
