// Work run aside on threads of their own, the window's loop running meanwhile.
#include "platform/Aside.h"

#include "platform/ThreadMark.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

// Yields to the window's loop until `done` holds, looked at under the lock each time the thread
// says it has changed, or every 2 ms.
template <typename Done>
void WaitYielding(std::mutex& lock, std::condition_variable& changed, Done done) {
    TimeSlice slice(1);
    for (;;) {
        {
            std::unique_lock<std::mutex> held(lock);
            // The predicate is tested before the first wait, so work already finished returns
            // without a yield. The lock is let go before the yield below, or the thread could not
            // record its progress while the loop runs.
            if (changed.wait_for(held, std::chrono::milliseconds(2), done))
                return;
        }
        YieldAfterStep(slice);
    }
}

} // namespace

struct AsideTask::Shared {
    std::mutex Lock;
    std::condition_variable Changed;
    std::function<bool()> Work;
    bool Ending = false, Done = false, Result = false;
};

AsideTask::AsideTask() : State(std::make_unique<Shared>()) {
    // The thread keeps a bare pointer: State outlives it because the destructor joins before the
    // members go.
    Thread = std::thread([state = State.get()] {
        MarkThisThread();
        std::unique_lock<std::mutex> lock(state->Lock);
        // Testing the state, not just the signal, means a Begin that comes before the thread waits
        // here is not lost.
        state->Changed.wait(lock, [&] { return state->Work || state->Ending; });
        // Work is looked at before Ending, so work begun just before the destructor still runs.
        if (!state->Work)
            return;
        const std::function<bool()> work = std::move(state->Work);
        lock.unlock();
        // Run unlocked, so that Wait can look at Done meanwhile. The work must not throw: an
        // exception leaving a thread's function ends the program.
        const bool result = work();
        lock.lock();
        state->Result = result;
        state->Done = true;
        state->Changed.notify_all();
    });
    detail::AsideThreadStarts(); // before any work is begun
}

AsideTask::~AsideTask() {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Ending = true;
    }
    State->Changed.notify_all();
    Thread.join();
    detail::AsideThreadEnded();
}

void AsideTask::Begin(std::function<bool()> work) {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Work = std::move(work);
    }
    State->Changed.notify_all();
}

// Needs a Begin first; without one Done never becomes true and this never returns.
bool AsideTask::Wait() {
    WaitYielding(State->Lock, State->Changed, [this] { return State->Done; });
    const std::lock_guard<std::mutex> lock(State->Lock);
    return State->Result;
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
    detail::AsideThreadStarts();
    try {
        Thread = std::thread([state = State.get()] {
            MarkThisThread();
            std::unique_lock<std::mutex> lock(state->Lock);
            while (!state->Ending && state->Run < state->Steps.size()) {
                // The reference stays good without the lock, as Steps does not change once the
                // thread runs.
                const std::function<void()>& step = state->Steps[state->Run];
                lock.unlock();
                step();
                lock.lock();
                // Counted only after the step has returned, so Run > step means finished:
                // WaitFor(0) returns once Run is 1.
                ++state->Run;
                state->Changed.notify_all();
            }
        });
    } catch (...) {
        // A constructor that throws gets no destructor call, so the count is taken back here.
        detail::AsideThreadEnded();
        throw;
    }
}

AsideSteps::~AsideSteps() {
    {
        const std::lock_guard<std::mutex> lock(State->Lock);
        State->Ending = true;
    }
    // No notify is needed: this thread never waits on Changed, it reads Ending between steps.
    Thread.join();
    detail::AsideThreadEnded();
}

// The step must be an index into the list given; Run never exceeds the list's size, so a larger
// one would wait forever.
void AsideSteps::WaitFor(size_t step) {
    WaitYielding(State->Lock, State->Changed, [this, step] { return State->Run > step; });
}

bool RunAside(const std::function<bool()>& work) {
    AsideTask task;
    task.Begin(work);
    return task.Wait();
}

} // namespace platform
