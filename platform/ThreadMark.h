// A mark a thread sets on itself, read back on every yield.
#pragma once

namespace platform {

// Marks the calling thread; a thread starts unmarked.
void MarkThisThread();
bool ThisThreadMarked();

} // namespace platform
