// The yield to the window's message loop, and the time slices of long work.
#include "platform/Yield.h"

#include <future>

namespace platform {

namespace {
// Keeps what long work and the window's loop share: the hook, the slice-end flag and the time the
// loop last ran, each made on first use. A yield calls the hook if one is set, and LoopRan
// restarts the clock by which slices are measured.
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

bool RunAside(const std::function<bool()>& work) {
    std::future<bool> done = std::async(std::launch::async, work);
    // The clock is read at each step, as a step already waits up to 2 ms.
    TimeSlice slice(1);
    while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        if (slice.Over())
            YieldAtSliceEnd();
        else
            YieldToMessageLoop();
    }
    // An exception thrown by work is raised again here.
    return done.get();
}

} // namespace platform
