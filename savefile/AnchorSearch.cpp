// The anchor search over a save image, on the widest vector path the processor has.
#include "savefile/AnchorSearch.h"

#include "platform/Yield.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define EDITOR_HAVE_VECTOR_DISPATCH 1
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace savefile {

namespace {

struct Pattern {
    uint8_t P0, P1, P2;
};

// Where a vector path stopped: at a match, or at the first offset it left to the next path.
struct Stop {
    int32_t At;
    bool Found;
};

// Where a vector path starts: after the offsets before the first 64-byte boundary, checked one
// by one so that each step's first vector is loaded from a cache line of its own. Settled
// when a match lies among them, or when the image is too short for the vector path (which then
// leaves every offset to the next path).
struct Head {
    int32_t End;
    std::optional<Stop> Settled;
};

inline Head ScanHead(const uint8_t* bytes, int32_t size, Pattern pattern) {
    const auto head = static_cast<int32_t>((64 - reinterpret_cast<uintptr_t>(bytes) % 64) % 64);
    if (size < head + 192)
        return {head, Stop{0, false}};
    for (int32_t p = 0; p < head; ++p)
        if (bytes[p] == pattern.P0 && bytes[p + 1] == pattern.P1 && bytes[p + 2] == pattern.P2)
            return {head, Stop{p, true}};
    return {head, std::nullopt};
}

#if defined(EDITOR_HAVE_VECTOR_DISPATCH)
// 128 candidate offsets a step, four vectors of 32: each compared with the first byte where it
// starts and with another of the pattern's bytes where that stands, the last byte left to the
// rare step with a candidate. Loads one and two bytes on cost less than shifting the loaded
// vectors across lanes.
__attribute__((target("avx2"))) Stop ScanAvx2(const uint8_t* bytes, int32_t size, Pattern pattern) {
    const Head head = ScanHead(bytes, size, pattern);
    if (head.Settled)
        return *head.Settled;
    // The first filter pairs the first byte with the third, unless the two are equal (a pattern
    // of zeros in a save of zeros would pass it everywhere): then with the second.
    const bool ends = pattern.P0 != pattern.P2;
    const int32_t second = ends ? 2 : 1, last = ends ? 1 : 2;
    const __m256i v0 = _mm256_set1_epi8(static_cast<char>(pattern.P0));
    const __m256i vs = _mm256_set1_epi8(static_cast<char>(ends ? pattern.P2 : pattern.P1));
    const __m256i vl = _mm256_set1_epi8(static_cast<char>(ends ? pattern.P1 : pattern.P2));
    const auto load = [bytes](int32_t at) __attribute__((target("avx2"))) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
    };
    int32_t p = head.End;
    const auto hits = [&](int32_t at) __attribute__((target("avx2"))) {
        return _mm256_and_si256(_mm256_cmpeq_epi8(load(at), v0),
                                _mm256_cmpeq_epi8(load(at + second), vs));
    };
    for (; p + 130 <= size; p += 128) {
        const __m256i h0 = hits(p), h1 = hits(p + 32), h2 = hits(p + 64), h3 = hits(p + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(h0, h1), _mm256_or_si256(h2, h3));
        if (_mm256_testz_si256(any, any))
            continue;
        const __m256i h[] = {h0, h1, h2, h3};
        for (int32_t k = 0; k < 4; ++k) {
            const __m256i all =
                _mm256_and_si256(h[k], _mm256_cmpeq_epi8(load(p + 32 * k + last), vl));
            if (const auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(all)))
                return {p + 32 * k + __builtin_ctz(mask), true};
        }
    }
    return {p, false};
}
#endif

#if defined(__SSE2__)
// Sixteen candidate offsets at a time: a match needs all three shifted compares to agree.
Stop ScanSse2(const uint8_t* bytes, int32_t size, Pattern pattern) {
    const __m128i v0 = _mm_set1_epi8(static_cast<char>(pattern.P0));
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(pattern.P1));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(pattern.P2));
    const auto load = [bytes](int32_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    int32_t p = 0;
    for (; p + 18 <= size; p += 16) {
        const __m128i all = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(load(p), v0), _mm_cmpeq_epi8(load(p + 1), v1)),
            _mm_cmpeq_epi8(load(p + 2), v2));
        if (const int mask = _mm_movemask_epi8(all))
            return {p + __builtin_ctz(static_cast<unsigned>(mask)), true};
    }
    return {p, false};
}
#endif

// From `from` on, by memchr for the first pattern byte.
int32_t ScanScalar(const uint8_t* bytes, int32_t size, Pattern pattern, int32_t from) {
    const int32_t last = size - AnchorLength; // last offset a match may start at
    for (int32_t p = from; p <= last; ++p) {
        const void* hit = std::memchr(bytes + p, pattern.P0, static_cast<size_t>(last - p + 1));
        if (hit == nullptr)
            break;
        p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes);
        if (bytes[p + 1] == pattern.P1 && bytes[p + 2] == pattern.P2)
            return p;
    }
    return -1; // in a whole image not reached: the pattern's own place matches
}

ScanPath Widest() {
    for (ScanPath path : {ScanPath::Avx2, ScanPath::Sse2})
        if (HasScanPath(path))
            return path;
    return ScanPath::Scalar;
}

} // namespace

const char* ScanPathName(ScanPath path) {
    switch (path) {
    case ScanPath::Avx2:
        return "AVX2";
    case ScanPath::Sse2:
        return "SSE2";
    case ScanPath::Scalar:
        break;
    }
    return "scalar";
}

bool HasScanPath(ScanPath path) {
    switch (path) {
#if defined(EDITOR_HAVE_VECTOR_DISPATCH)
    case ScanPath::Avx2: {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }
#endif
#if defined(__SSE2__)
    case ScanPath::Sse2:
        return true;
#endif
    case ScanPath::Scalar:
        return true;
    default:
        return false;
    }
}

namespace {

// The first match of pattern in bytes, -1 where there is none.
int32_t FindOn(ScanPath path, const uint8_t* bytes, int32_t size, Pattern pattern) {
    if (!HasScanPath(path))
        path = ScanPath::Scalar; // its instructions would end the program
    Stop stop{0, false};
    switch (path) {
#if defined(EDITOR_HAVE_VECTOR_DISPATCH)
    case ScanPath::Avx2:
        stop = ScanAvx2(bytes, size, pattern);
        break;
#endif
#if defined(__SSE2__)
    case ScanPath::Sse2:
        stop = ScanSse2(bytes, size, pattern);
        break;
#endif
    default:
        break;
    }
    return stop.Found ? stop.At : ScanScalar(bytes, size, pattern, stop.At);
}

Pattern PatternOf(const uint8_t* bytes, int32_t size) {
    const uint8_t* tail = bytes + size - AnchorTailDistance;
    return {tail[0], tail[1], tail[2]};
}

} // namespace

int32_t FindAnchorPatternOn(ScanPath path, const uint8_t* bytes, int32_t size) {
    const int32_t at = FindOn(path, bytes, size, PatternOf(bytes, size));
    return at >= 0 ? at : size - AnchorTailDistance;
}

int32_t FindAnchorPattern(const uint8_t* bytes, int32_t size) {
    static const ScanPath widest = Widest();
    return FindAnchorPatternOn(widest, bytes, size);
}

int32_t FindAnchorPatternYielding(const uint8_t* bytes, int32_t size) {
    static const ScanPath widest = Widest();
    const Pattern pattern = PatternOf(bytes, size);
    platform::TimeSlice slice(1); // a window is a step
    for (int32_t from = 0; from < size; from += AnchorScanWindow) {
        // The window's offsets, and the pattern's last bytes after its last one.
        const auto length = static_cast<int32_t>(
            std::min<int64_t>(int64_t{AnchorScanWindow} + AnchorLength - 1, int64_t{size} - from));
        if (const int32_t at = FindOn(widest, bytes + from, length, pattern); at >= 0)
            return from + at;
        if (int64_t{from} + AnchorScanWindow >= size)
            break;
        platform::YieldAfterStep(slice);
    }
    return size - AnchorTailDistance;
}

} // namespace savefile
