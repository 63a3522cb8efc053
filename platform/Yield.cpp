// The yield to the window's message loop, and the time slices of long work.
#include "platform/Yield.h"

#include <condition_variable>
#include <mutex>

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

struct AsideTask::Shared {
    std::mutex Lock;
    std::condition_variable Changed;
    std::function<bool()> Work;
    bool Ending = false, Done = false, Result = false;
};

AsideTask::AsideTask() : State(std::make_unique<Shared>()) {
    Thread = std::thread([state = State.get()] {
        std::unique_lock<std::mutex> lock(state->Lock);
        state->Changed.wait(lock, [&] { return state->Work || state->Ending; });
        if (!state->Work)
            return;
        const std::function<bool()> work = std::move(state->Work);
        lock.unlock();
        const bool result = work();
        lock.lock();
        state->Result = result;
        state->Done = true;
        state->Changed.notify_all();
    });
}

AsideTask::~AsideTask() {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Ending = true;
    }
    State->Changed.notify_all();
    Thread.join();
}

void AsideTask::Begin(std::function<bool()> work) {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Work = std::move(work);
    }
    State->Changed.notify_all();
}

bool AsideTask::Wait() {
    TimeSlice slice(1);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(State->Lock);
            if (State->Changed.wait_for(lock, std::chrono::milliseconds(2),
                                        [&] { return State->Done; }))
                return State->Result;
        }
        if (slice.Over())
            YieldAtSliceEnd();
        else
            YieldToMessageLoop();
    }
}

bool RunAside(const std::function<bool()>& work) {
    AsideTask task;
    task.Begin(work);
    return task.Wait();
}

} // namespace platform
