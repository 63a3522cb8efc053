// The search for the anchor pattern that places the inventory block.
#pragma once

#include "savefile/SaveImage.h"

#include <cstdint>

namespace savefile {

// Offset of the first occurrence of the anchor pattern in bytes (size >= 24), by a search over
// memory rather than one positioned read per offset, on the widest vector path the processor has.
int32_t FindAnchorPattern(const uint8_t* bytes, int32_t size);
// The same a window of AnchorScanWindow offsets at a time, yielding between windows: a search
// over a gigabyte holds the window for a quarter of a second.
inline constexpr int32_t AnchorScanWindow = 4 << 20;
int32_t FindAnchorPatternYielding(const uint8_t* bytes, int32_t size);

// The search's paths, narrowest first. Every path gives the same offset; the tests and the
// benchmark compare them. No AVX-512 path: on processors that have it, 512-bit vectors lower the
// clock, and the AVX2 path searches faster than one (as the C library's own search stays with
// 256 bits there).
enum class ScanPath { Scalar, Sse2, Avx2 };
inline constexpr ScanPath ScanPaths[] = {ScanPath::Scalar, ScanPath::Sse2, ScanPath::Avx2};
const char* ScanPathName(ScanPath path);
// Whether this build and this processor have it; a path it lacks searches as the scalar one.
bool HasScanPath(ScanPath path);
int32_t FindAnchorPatternOn(ScanPath path, const uint8_t* bytes, int32_t size);

} // namespace savefile
