// The thread's mark on POSIX systems: a thread-local, one read of the thread's block.
#include "platform/ThreadMark.h"

namespace platform {

namespace {
thread_local bool Marked = false;
} // namespace

void MarkThisThread() {
    Marked = true;
}

bool ThisThreadMarked() {
    return Marked;
}

} // namespace platform
