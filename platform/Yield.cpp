// The yield to the window's message loop, and the time slices of long work.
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
TimePoint& LastRun() {
    static TimePoint last = Now();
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
    LastRun() = Now();
}

TimePoint LastLoopRun() {
    return LastRun();
}

} // namespace platform
