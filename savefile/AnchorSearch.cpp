#include "savefile/AnchorSearch.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define EDITOR_HAVE_AVX2_DISPATCH 1
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace savefile {

namespace {

#if defined(EDITOR_HAVE_AVX2_DISPATCH)
// 64 candidate offsets per step; a match needs all three shifted compares to agree. Returns the
// first match, or the first offset it did not examine.
__attribute__((target("avx2"))) int32_t ScanAvx2(const uint8_t* bytes, int32_t size, uint8_t p0,
                                                 uint8_t p1, uint8_t p2, bool& found) {
    // Kept out of line: its 256-bit values never cross a call boundary.
    const __m256i v0 = _mm256_set1_epi8(static_cast<char>(p0));
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(p1));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(p2));
#define EDITOR_LOAD(q) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q))
#define EDITOR_MATCHES(at)                                                                         \
    _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(EDITOR_LOAD(at), v0),                      \
                                      _mm256_cmpeq_epi8(EDITOR_LOAD((at) + 1), v1)),               \
                     _mm256_cmpeq_epi8(EDITOR_LOAD((at) + 2), v2))
    int32_t p = 0;
    for (; p + 66 <= size; p += 64) {
        __m256i a = EDITOR_MATCHES(bytes + p), b = EDITOR_MATCHES(bytes + p + 32);
        if (_mm256_testz_si256(_mm256_or_si256(a, b), _mm256_or_si256(a, b)))
            continue;
        auto maskA = static_cast<uint32_t>(_mm256_movemask_epi8(a));
        auto maskB = static_cast<uint32_t>(_mm256_movemask_epi8(b));
        found = true;
        return maskA != 0 ? p + __builtin_ctz(maskA) : p + 32 + __builtin_ctz(maskB);
    }
    found = false;
    return p;
}
#undef EDITOR_MATCHES
#undef EDITOR_LOAD
#endif

} // namespace

int32_t FindAnchorPattern(const uint8_t* bytes, int32_t size) {
    const uint8_t* pattern = bytes + size - AnchorTailDistance;
    const uint8_t p0 = pattern[0], p1 = pattern[1], p2 = pattern[2];
    const int32_t last = size - AnchorLength; // last offset a match may start at
    int32_t p = 0;
#if defined(EDITOR_HAVE_AVX2_DISPATCH)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) {
        bool found = false;
        p = ScanAvx2(bytes, size, p0, p1, p2, found);
        if (found)
            return p;
    }
#endif
#if defined(__SSE2__)
    // Sixteen candidate offsets at a time: a match needs all three shifted compares to agree.
    const __m128i v0 = _mm_set1_epi8(static_cast<char>(p0));
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(p1));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(p2));
    for (; p + 18 <= size; p += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(bytes + p);
        __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(at), v0);
        __m128i b =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p + 1)), v1);
        __m128i c =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p + 2)), v2);
        int mask = _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), c));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p <= last) {
        const void* hit = std::memchr(bytes + p, p0, static_cast<size_t>(last - p + 1));
        if (hit == nullptr)
            break;
        p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes);
        if (bytes[p + 1] == p1 && bytes[p + 2] == p2)
            return p;
        ++p;
    }
    return last - (AnchorTailDistance - AnchorLength); // the pattern's own place, n - 24
}

} // namespace savefile
