// The anchor search in its plain form, to compare the fast one with.
#pragma once

// The anchor search in its plain form: one three-byte comparison per offset from 0 on, with the
// pattern taken 24 bytes before the end. The reference for the fast search.
#include "savefile/SaveImage.h"

#include <algorithm>
#include <cstdint>

inline int32_t PlainAnchorSearch(const uint8_t* bytes, int32_t size) {
    const uint8_t* pattern = bytes + size - savefile::AnchorTailDistance;
    for (int32_t p = 0; p <= size - savefile::AnchorLength; ++p)
        if (std::equal(pattern, pattern + savefile::AnchorLength, bytes + p))
            return p;
    return 0; // not reached: the pattern's own place matches
}
