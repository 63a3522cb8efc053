#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The message loop's "handle what is waiting, then return". The window connects its loop here;
// until then a yield does nothing, so the core can yield without knowing the toolkit.
void YieldToMessageLoop();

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

// When a window's "handle what is waiting" should run: the tightest loops yield far more often
// than a window can repaint, so at most once in a few milliseconds while throttled.
class YieldThrottle {
  public:
    bool Due();
    // The message loop has just run.
    void Ran() { LastRun = std::chrono::steady_clock::now(); }

    // Off: every yield runs the loop, for a test that must see each one act.
    bool Throttled = true;

  private:
    unsigned Calls = 0;
    std::chrono::steady_clock::time_point LastRun{};
};

} // namespace platform
