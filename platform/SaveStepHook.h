// The test hook at each step of a save, for a test that stops a save there.
#pragma once

#include <functional>

namespace platform::detail {

// Called at each step of a save with its name ("held", "written", "backed up", "replaced"); nothing
// by default.
std::function<void(const char* step)>& SaveStepHook();
// Tells SaveStepHook the step a save has reached.
void SaveStep(const char* name);

} // namespace platform::detail
