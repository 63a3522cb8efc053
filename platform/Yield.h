#pragma once

#include <functional>

namespace platform {

// The message loop's "handle what is waiting, then return". The window connects its loop here;
// until then a yield does nothing, so the core can yield without knowing the toolkit.
void SetYieldHook(std::function<void()> hook);
void YieldToMessageLoop();

} // namespace platform
