// Work run aside, on threads of their own, while the window's loop runs: one call of the system
// that no slice can cut, steps whose results the caller takes later, and the release of large
// buffers.
#pragma once

#include "platform/Yield.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

namespace platform {

// Runs work on a thread of its own and yields to the window's loop until it has ended, giving
// its result: for one call of the system that no slice can cut, as a flush of a large file to
// the disk or the return of a gigabyte of memory. The work touches nothing the loop does.
bool RunAside(const std::function<bool()>& work);

// The same in steps: the thread starts with the task, before its work is known, so that its
// start overlaps what the caller does first; the caller may go on with other work while the
// task's runs, then waits. Its end waits for work begun, and drops work never begun.
class AsideTask {
  public:
    AsideTask();
    ~AsideTask();
    AsideTask(const AsideTask&) = delete;
    AsideTask& operator=(const AsideTask&) = delete;

    void Begin(std::function<bool()> work); // once
    // Yields to the window's loop until the work has ended; its result.
    bool Wait();

  private:
    struct Shared;
    std::unique_ptr<Shared> State; // the thread's and the caller's, until the thread is joined
    std::thread Thread;
};

// Steps run one after another on a thread of its own, from the moment the object is made; the
// caller waits for a step where it needs what the step made. Its end waits for the step
// running and drops the ones not begun.
class AsideSteps {
  public:
    explicit AsideSteps(std::vector<std::function<void()>> steps);
    ~AsideSteps();
    AsideSteps(const AsideSteps&) = delete;
    AsideSteps& operator=(const AsideSteps&) = delete;

    // Yields to the window's loop until the step has run.
    void WaitFor(size_t step);

  private:
    struct Shared;
    std::unique_ptr<Shared> State; // the thread's and the caller's, until the thread is joined
    std::thread Thread;
};

// A value an aside step makes, and what its making raised, which Take raises.
template <typename Value> class MadeAside {
  public:
    void Make(const std::function<Value()>& make) {
        try {
            Made.emplace(make());
        } catch (...) {
            Raised = std::current_exception();
        }
    }
    // Once, after the step has run.
    Value Take() {
        if (Raised)
            std::rethrow_exception(Raised);
        return std::move(*Made);
    }

  private:
    std::optional<Value> Made;
    std::exception_ptr Raised;
};

// From this size on a buffer goes back to the system on a thread of its own (ReleaseAside):
// a tenth of a second a gigabyte, where a thread costs a fraction of a millisecond.
inline constexpr size_t ReleasedAsideFrom = 16u << 20;

// Empties buffers (vectors or strings); large together, they are freed on one thread of their own
// while the window's loop runs.
template <typename... Buffers> void ReleaseAside(Buffers&... buffers) {
    std::tuple<Buffers...> taken;
    size_t bytes = 0;
    std::apply(
        [&](auto&... held) {
            ((held.swap(buffers),
              bytes += held.capacity() * sizeof(typename std::decay_t<decltype(held)>::value_type)),
             ...);
        },
        taken);
    if (bytes < ReleasedAsideFrom)
        return; // at once: a thread costs more
    RunAside([&taken] {
        std::apply([](auto&... held) { (std::decay_t<decltype(held)>().swap(held), ...); }, taken);
        return true;
    });
}

// Frees a large vector of texts a slice at a time, yielding between slices: freeing hundreds of
// thousands of strings at once holds the window for milliseconds, tens of them under wine.
template <typename Element> void ReleaseInSlices(std::vector<Element>& elements) {
    constexpr size_t Step = 256; // elements freed between looks at the clock
    TimeSlice slice(1);
    while (!elements.empty()) {
        elements.erase(elements.end() -
                           static_cast<std::ptrdiff_t>(std::min(Step, elements.size())),
                       elements.end());
        if (slice.Over())
            YieldAtSliceEnd();
    }
    ReleaseAside(elements); // the emptied vector's own array, tens of megabytes at most
}

} // namespace platform
