// The yield that keeps the window painted through long work.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace platform {

// The message loop's "handle what is waiting, then return". The window connects its loop here;
// until then a yield does nothing, so the core can yield without knowing the toolkit.
void YieldToMessageLoop();
// The same where a slice of long work has run its budget (TimeSlice): the window's loop runs
// now, whatever its throttle would say of a yield in a tight loop.
void YieldAtSliceEnd();
// True while YieldAtSliceEnd runs the hook.
bool AtSliceEnd();
// True on a thread of work run aside (Aside.h), which holds no window: there a yield does nothing
// and a time slice never ends, so that readers run there as they run on the window's thread.
bool OnAsideThread();

// Connects a hook for its own lifetime and puts back the one it replaced, also when the scope is
// left by an error.
class ScopedYieldHook {
  public:
    explicit ScopedYieldHook(std::function<void()> hook);
    ~ScopedYieldHook();
    ScopedYieldHook(const ScopedYieldHook&) = delete;
    ScopedYieldHook& operator=(const ScopedYieldHook&) = delete;

  private:
    std::function<void()> Previous;
};

// How long long work runs between two turns of the message loop: within a frame on a slow
// machine, and no shorter than a fast one needs.
inline constexpr std::chrono::microseconds SliceBudget{5000};

// The window's message loop has just run: a slice of long work begins now, for every loop.
void LoopRan();
TimePoint LastLoopRun();

// Long work cut into slices by time, one clock for all of it: a slice ends once SliceBudget has
// passed since the window's loop last ran, read from the clock once in checkEvery steps,
// since the clock costs more than a step of the tightest loops (some 150 ns under wine).
class TimeSlice {
  public:
    explicit TimeSlice(unsigned checkEvery) : CheckEvery(checkEvery) {}
    // One step more; true when the slice has run its budget.
    bool Over() {
        if (++Steps < CheckEvery)
            return false;
        Steps = 0;
        return !OnAsideThread() && Now() - LastLoopRun() >= SliceBudget;
    }

  private:
    const unsigned CheckEvery;
    unsigned Steps = 0;
};

// Between two steps of long work cut into slices: a yield, which lets a close end the work, and
// the window's loop at once where the slice is over.
void YieldAfterStep(TimeSlice& slice);

// When a window's "handle what is waiting" should run for a yield: once the slice is over, or
// at the end of a slice of long work.
class YieldThrottle {
  public:
    bool Due() { return !Throttled || AtSliceEnd() || Slice.Over(); }
    // The message loop has just run.
    void Ran() { LoopRan(); }

    // Off: every yield runs the loop, for a test that must see each one act.
    bool Throttled = true;

  private:
    TimeSlice Slice{64};
};

// Sizes vector to count copies of value a block at a time, yielding between blocks: megabytes
// filled at once, their pages mapped as they are written, would hold the window for
// milliseconds.
template <typename T> void FillInSlices(std::vector<T>& vector, size_t count, const T& value) {
    constexpr size_t Block = (32u << 10) / sizeof(T);
    vector.clear();
    vector.reserve(count);
    TimeSlice slice(1); // a block is a step
    while (vector.size() < count) {
        vector.resize(std::min(count, vector.size() + Block), value);
        YieldAfterStep(slice);
    }
}

namespace detail {
// Called around the life of a thread of work run aside (Aside.h) by its owner, which counts the
// threads running; the thread marks itself (ThreadMark.h) before any of its work.
void AsideThreadStarts();
void AsideThreadEnded();
} // namespace detail

} // namespace platform
