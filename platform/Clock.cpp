// The editor's clock, and the tests' hand on it.
#include "platform/Clock.h"

namespace platform {

namespace {
std::function<TimePoint()>& Read() {
    static std::function<TimePoint()> read = [] { return std::chrono::steady_clock::now(); };
    return read;
}
} // namespace

TimePoint Now() {
    return Read()();
}

ScopedClock::ScopedClock(std::function<TimePoint()> read) : Previous(std::move(Read())) {
    Read() = std::move(read);
}

ScopedClock::~ScopedClock() {
    Read() = std::move(Previous);
}

} // namespace platform
