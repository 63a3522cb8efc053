// The one clock of everything the editor does by time.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The one clock of everything the editor does by time: type-ahead's pause, the yield's throttle,
// the slices of long work and the save's wait for another editor. A monotonic clock in the
// program; a test puts one it sets in its place.
using TimePoint = std::chrono::steady_clock::time_point;
TimePoint Now();

// Puts a clock in place of the running one for its own lifetime, and the one it replaced back.
class ScopedClock {
  public:
    explicit ScopedClock(std::function<TimePoint()> read);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    std::function<TimePoint()> Previous;
};

} // namespace platform
