#pragma once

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

} // namespace platform
