// The yield to the window's message loop, and the time slices of long work.
#include "platform/Yield.h"

#include "platform/ThreadMark.h"

#include <atomic>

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
// Aside threads running, so that the window's thread looks at its own mark only then.
std::atomic<int> AsideThreads{0};
} // namespace

bool OnAsideThread() {
    return AsideThreads.load(std::memory_order_relaxed) != 0 && ThisThreadMarked();
}

ScopedYieldHook::ScopedYieldHook(std::function<void()> hook) : Previous(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedYieldHook::~ScopedYieldHook() {
    Hook() = std::move(Previous);
}

void YieldToMessageLoop() {
    if (!OnAsideThread() && Hook())
        Hook()();
}

void YieldAtSliceEnd() {
    if (OnAsideThread())
        return;
    SliceEnd() = true;
    YieldToMessageLoop();
    SliceEnd() = false;
}

bool AtSliceEnd() {
    return SliceEnd();
}

void YieldAfterStep(TimeSlice& slice) {
    if (slice.Over())
        YieldAtSliceEnd();
    else
        YieldToMessageLoop();
}

void LoopRan() {
    LastRun() = Now();
}

TimePoint LastLoopRun() {
    return LastRun();
}

namespace detail {

void AsideThreadStarts() {
    AsideThreads.fetch_add(1, std::memory_order_relaxed);
}

void AsideThreadEnded() {
    AsideThreads.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace detail

} // namespace platform
