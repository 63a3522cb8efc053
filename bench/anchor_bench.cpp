// Anchor search throughput on a 64 MiB image beside memchr over the same buffer.
#include "savefile/AnchorSearch.h"
#include "savefile/SaveImage.h"

#include <benchmark/benchmark.h>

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

void Anchor(benchmark::State& state, const std::vector<uint8_t>& bytes, int32_t expected) {
    for (auto _ : state) {
        int32_t offset =
            savefile::FindAnchorPattern(bytes.data(), static_cast<int32_t>(bytes.size()));
        if (offset != expected)
            state.SkipWithError("wrong anchor");
        benchmark::DoNotOptimize(offset);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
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
// Two zeros then a one: the first two bytes match everywhere, the third almost nowhere.
const std::vector<uint8_t>& ZerosHard() {
    static auto bytes = MostlyZeros(0x00, 0x00, 0x01);
    return bytes;
}

void BM_Anchor_Random(benchmark::State& s) {
    Anchor(s, Random(), int32_t(ImageSize - 24));
}
void BM_Memchr_Random(benchmark::State& s) {
    Memchr(s, Random(), 0xFF); // absent, so memchr scans the whole buffer too
}
void BM_Anchor_MostlyZeros(benchmark::State& s) {
    Anchor(s, Zeros(), int32_t(ImageSize - 24));
}
void BM_Memchr_MostlyZeros(benchmark::State& s) {
    Memchr(s, Zeros(), 0x7F);
}
void BM_Anchor_MostlyZerosPatternOfZeros(benchmark::State& s) {
    Anchor(s, ZerosHard(), int32_t(ImageSize - 24));
}

} // namespace

BENCHMARK(BM_Anchor_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_MostlyZeros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr_MostlyZeros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_MostlyZerosPatternOfZeros)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
