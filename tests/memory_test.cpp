// How much memory a load holds at its peak, counted by this executable's own operator new.
#include "TestSupport.h"

#include "savefile/SaveImage.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> LiveBytes{0}, PeakBytes{0};

// Each block carries its size in front, so that delete can count it off.
constexpr size_t Header = alignof(std::max_align_t);

void* CountedAlloc(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    const size_t live = LiveBytes += size;
    for (size_t peak = PeakBytes; live > peak && !PeakBytes.compare_exchange_weak(peak, live);)
        ;
    return block + Header;
}

void CountedFree(void* pointer) {
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - Header;
    LiveBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

} // namespace

void* operator new(size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* pointer) noexcept {
    CountedFree(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    CountedFree(pointer);
}

TEST(load_memory, a_second_load_releases_the_first_image_before_reading) {
    constexpr size_t size = 64u << 20;
    testing_support::TempDir dir;
    const std::string path = dir / "sg00.sav";
    testing_support::WriteBytes(path, testing_support::MakeSave(size, size / 2));
    platform::TMemoryStream image;
    savefile::FindInventoryAnchor(path, image); // the first, abandoned load
    ASSERT_EQ(int64_t(size), image.Size());

    PeakBytes = LiveBytes.load();
    const size_t before = PeakBytes;
    savefile::FindInventoryAnchor(path, image);
    EXPECT_EQ(int64_t(size), image.Size());
    EXPECT_LT(PeakBytes - before, size / 2)
        << "peak " << (PeakBytes >> 20) << " MiB with " << (before >> 20) << " MiB held before";
}
