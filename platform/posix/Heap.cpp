// The heap set up on POSIX systems: glibc's frees coalesced as they happen.
#include "platform/Heap.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void PrepareHeap() {
#if defined(__GLIBC__)
    // glibc keeps small freed blocks apart ("fast bins") and merges them all at the next large
    // request: after a catalogue's texts are freed, the name table's buffer took 30 ms at once.
    ::mallopt(M_MXFAST, 0);
#endif
}

} // namespace platform
