#include "platform/Yield.h"

namespace platform {

namespace {
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
bool& SliceEnd() {
    static bool atEnd = false;
    return atEnd;
}
SliceClock::time_point& LastRun() {
    static SliceClock::time_point last = SliceClock::now();
    return last;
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

void YieldAtSliceEnd() {
    SliceEnd() = true;
    YieldToMessageLoop();
    SliceEnd() = false;
}

bool AtSliceEnd() {
    return SliceEnd();
}

void LoopRan() {
    LastRun() = SliceClock::now();
}

SliceClock::time_point LastLoopRun() {
    return LastRun();
}

} // namespace platform
