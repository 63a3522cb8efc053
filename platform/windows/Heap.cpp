// The heap set up on Windows: the system's heap merges freed blocks as they are freed.
#include "platform/Heap.h"

namespace platform {

void PrepareHeap() {}

} // namespace platform
