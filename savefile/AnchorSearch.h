#pragma once

#include "savefile/SaveImage.h"

#include <cstdint>

namespace savefile {

// Offset of the first occurrence of the anchor pattern in bytes (size >= 24), by a search over
// memory rather than one positioned read per offset.
int32_t FindAnchorPattern(const uint8_t* bytes, int32_t size);

} // namespace savefile
