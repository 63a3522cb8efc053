// Anchor search throughput on a 64 MiB image beside memchr over the same buffer.
#include "savefile/AnchorSearch.h"
#include "savefile/SaveImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t ImageSize = 64u << 20;

// The pattern sits only at its own place, 24 bytes before the end, so the whole image is scanned.
std::vector<uint8_t> RandomImage() {
    std::vector<uint8_t> bytes(ImageSize);
    std::mt19937_64 random(1);
    for (size_t i = 0; i < ImageSize; i += 8) {
        uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    for (auto& b : bytes)
        if (b == 0xFF)
            b = 0xFE; // keeps one value absent, for memchr to scan the whole buffer
    const uint8_t pattern[3] = {0xA5, 0x5A, 0xC3};
    for (size_t i = 0; i + 2 < ImageSize; ++i)
        if (bytes[i] == pattern[0] && bytes[i + 1] == pattern[1] && bytes[i + 2] == pattern[2])
            bytes[i + 2] ^= 1;
    std::memcpy(bytes.data() + ImageSize - 24, pattern, 3);
    return bytes;
}

std::vector<uint8_t> MostlyZeros(uint8_t p0, uint8_t p1, uint8_t p2) {
    std::vector<uint8_t> bytes(ImageSize, 0);
    for (size_t i = 4096; i < ImageSize - 4096; i += 4096)
        bytes[i] = 0x11; // sparse non-zero bytes that are never part of the pattern
    const uint8_t pattern[3] = {p0, p1, p2};
    std::memcpy(bytes.data() + ImageSize - 24, pattern, 3);
    return bytes;
}

// The scan and memchr over the same image in turns, each timed apart, so that both see the same
// machine at the same moment (its speed varies from second to second when shared). The time
// reported is the scan's; "x_memchr" is the scan's throughput as a share of memchr's.
void Anchor(benchmark::State& state, const std::vector<uint8_t>& bytes, int32_t expected,
            uint8_t absent, savefile::ScanPath path) {
    if (!savefile::HasScanPath(path)) {
        state.SkipWithError("not on this processor");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration scanning{}, searching{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(std::memchr(bytes.data(), absent, bytes.size()));
        const auto middle = Clock::now();
        int32_t offset =
            savefile::FindAnchorPatternOn(path, bytes.data(), static_cast<int32_t>(bytes.size()));
        benchmark::DoNotOptimize(offset);
        const auto end = Clock::now();
        if (offset != expected)
            state.SkipWithError("wrong anchor");
        searching += middle - start;
        scanning += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["x_memchr"] =
        std::chrono::duration<double>(searching) / std::chrono::duration<double>(scanning);
}

void Memchr(benchmark::State& state, const std::vector<uint8_t>& bytes, uint8_t absent) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(bytes.data(), absent, bytes.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

const std::vector<uint8_t>& Random() {
    static auto bytes = RandomImage();
    return bytes;
}
const std::vector<uint8_t>& Zeros() {
    static auto bytes = MostlyZeros(0x01, 0x02, 0x03);
    return bytes;
}
// A zero, a one, a zero: the first and the third byte match everywhere, the second almost
// nowhere, so that every vector takes the search's slower step.
const std::vector<uint8_t>& ZerosAround() {
    static auto bytes = MostlyZeros(0x00, 0x01, 0x00);
    return bytes;
}
// Two zeros then a one: the first two bytes match everywhere, the third almost nowhere.
const std::vector<uint8_t>& ZerosHard() {
    static auto bytes = MostlyZeros(0x00, 0x00, 0x01);
    return bytes;
}

// Each image is scanned by memchr, then by every path; the path the editor takes is the widest
// one listed. Compare a path's bytes_per_second with memchr's on the same image.
void BM_Memchr_Random(benchmark::State& s) {
    Memchr(s, Random(), 0xFF); // absent, so memchr scans the whole buffer too
}
void BM_Anchor_Random(benchmark::State& s) {
    Anchor(s, Random(), int32_t(ImageSize - 24), 0xFF, static_cast<savefile::ScanPath>(s.range(0)));
}
void BM_Memchr_MostlyZeros(benchmark::State& s) {
    Memchr(s, Zeros(), 0x7F);
}
void BM_Anchor_MostlyZeros(benchmark::State& s) {
    Anchor(s, Zeros(), int32_t(ImageSize - 24), 0x7F, static_cast<savefile::ScanPath>(s.range(0)));
}
void BM_Anchor_MostlyZerosPatternOfZeros(benchmark::State& s) {
    Anchor(s, ZerosHard(), int32_t(ImageSize - 24), 0x7F,
           static_cast<savefile::ScanPath>(s.range(0)));
}
void BM_Anchor_MostlyZerosPatternZeroOneZero(benchmark::State& s) {
    Anchor(s, ZerosAround(), int32_t(ImageSize - 24), 0x7F,
           static_cast<savefile::ScanPath>(s.range(0)));
}

void EveryPath(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("path")->Unit(benchmark::kMillisecond)->UseManualTime();
    for (savefile::ScanPath path : savefile::ScanPaths)
        benchmark->Arg(static_cast<int>(path));
}

} // namespace

// path: 0 scalar, 1 SSE2, 2 AVX2.
BENCHMARK(BM_Memchr_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_Random)->Apply(EveryPath);
BENCHMARK(BM_Memchr_MostlyZeros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_MostlyZeros)->Apply(EveryPath);
BENCHMARK(BM_Anchor_MostlyZerosPatternOfZeros)->Apply(EveryPath);
BENCHMARK(BM_Anchor_MostlyZerosPatternZeroOneZero)->Apply(EveryPath);
BENCHMARK_MAIN();
