// The yield to the window's message loop, and the time slices of long work.
#include "platform/Yield.h"

#include <atomic>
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
// Aside threads running, so that the window's thread looks at its own flag only then.
std::atomic<int> AsideThreads{0};
thread_local bool AsideThread = false;
} // namespace

bool OnAsideThread() {
    return AsideThreads.load(std::memory_order_relaxed) != 0 && AsideThread;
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
        AsideThread = true;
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
    AsideThreads.fetch_add(1, std::memory_order_relaxed); // before any work is begun
}

AsideTask::~AsideTask() {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Ending = true;
    }
    State->Changed.notify_all();
    Thread.join();
    AsideThreads.fetch_sub(1, std::memory_order_relaxed);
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

struct AsideSteps::Shared {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::function<void()>> Steps;
    size_t Run = 0; // steps run
    bool Ending = false;
};

AsideSteps::AsideSteps(std::vector<std::function<void()>> steps)
    : State(std::make_unique<Shared>()) {
    State->Steps = std::move(steps);
    // Counted before the thread can run a step, whose yields must see it.
    AsideThreads.fetch_add(1, std::memory_order_relaxed);
    try {
        Thread = std::thread([state = State.get()] {
            AsideThread = true;
            std::unique_lock<std::mutex> lock(state->Lock);
            while (!state->Ending && state->Run < state->Steps.size()) {
                const std::function<void()>& step = state->Steps[state->Run];
                lock.unlock();
                step();
                lock.lock();
                ++state->Run;
                state->Changed.notify_all();
            }
        });
    } catch (...) {
        AsideThreads.fetch_sub(1, std::memory_order_relaxed);
        throw;
    }
}

AsideSteps::~AsideSteps() {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Ending = true;
    }
    Thread.join();
    AsideThreads.fetch_sub(1, std::memory_order_relaxed);
}

void AsideSteps::WaitFor(size_t step) {
    TimeSlice slice(1);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(State->Lock);
            if (State->Changed.wait_for(lock, std::chrono::milliseconds(2),
                                        [&] { return State->Run > step; }))
                return;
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
