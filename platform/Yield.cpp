#include "platform/Yield.h"

namespace platform {

namespace {
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

ScopedYieldHook::ScopedYieldHook(std::function<void()> hook) : Previous(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedYieldHook::~ScopedYieldHook() {
    Hook() = std::move(Previous);
}

void YieldToMessageLoop() {
    if (Hook())
        Hook()();
}

bool YieldThrottle::Due() {
    constexpr auto Interval = std::chrono::milliseconds(8);
    // The clock itself costs more than a step of the tightest loops: look at it every 64th call.
    return !Throttled ||
           (++Calls % 64 == 0 && std::chrono::steady_clock::now() - LastRun >= Interval);
}

} // namespace platform
