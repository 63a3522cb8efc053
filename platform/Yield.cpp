#include "platform/Yield.h"

namespace platform {

namespace {
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetYieldHook(std::function<void()> hook) {
    Hook() = std::move(hook);
}

void YieldToMessageLoop() {
    if (Hook())
        Hook()();
}

} // namespace platform
