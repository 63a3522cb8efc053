#pragma once

#include <chrono>
#include <cstddef>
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

// Long work cut into slices by time: each slice ends once it has run SliceBudget, read from a
// monotonic clock once in checkEvery steps, since the clock costs more than a step of the
// tightest loops (some 150 ns under wine).
class TimeSlice {
  public:
    using Clock = std::chrono::steady_clock;
    explicit TimeSlice(unsigned checkEvery) : CheckEvery(checkEvery) {}
    // One step more; true when the slice has run its budget, and the next one starts.
    bool Over() {
        if (++Steps < CheckEvery)
            return false;
        Steps = 0;
        const Clock::time_point now = Clock::now();
        if (now - Start < SliceBudget)
            return false;
        Start = now;
        return true;
    }
    // A new slice starts now.
    void Restart() {
        Steps = 0;
        Start = Clock::now();
    }

  private:
    const unsigned CheckEvery;
    unsigned Steps = 0;
    Clock::time_point Start = Clock::now();
};

// When a window's "handle what is waiting" should run: once a slice of SliceBudget has passed
// since it last ran, or at the end of a slice of long work.
class YieldThrottle {
  public:
    bool Due() { return !Throttled || AtSliceEnd() || Slice.Over(); }
    // The message loop has just run.
    void Ran() { Slice.Restart(); }

    // Off: every yield runs the loop, for a test that must see each one act.
    bool Throttled = true;

  private:
    TimeSlice Slice{64};
};

// Frees a large vector of texts a slice at a time, yielding between slices: freeing hundreds of
// thousands of strings at once holds the window for milliseconds, tens of them under wine.
template <typename Element> void ReleaseInSlices(std::vector<Element>& elements) {
    TimeSlice slice(256);
    while (!elements.empty()) {
        elements.pop_back();
        if (slice.Over()) {
            YieldAtSliceEnd();
            slice.Restart();
        }
    }
    std::vector<Element>().swap(elements);
}

} // namespace platform
