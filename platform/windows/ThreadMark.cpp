// The thread's mark on Windows: a slot of the system's thread-local storage. MinGW's
// thread_local is emulated, a lock and several calls a read, and a yield reads the mark once a
// line of the catalogue: a tenth of a large module's load under wine.
#include "platform/ThreadMark.h"

#include <windows.h>

namespace platform {

namespace {
DWORD Slot() {
    static const DWORD slot = TlsAlloc();
    return slot;
}
// Where the process has no slot left, the emulated one: slower, never wrong.
thread_local bool Marked = false;
} // namespace

void MarkThisThread() {
    if (Slot() == TLS_OUT_OF_INDEXES)
        Marked = true;
    else
        TlsSetValue(Slot(), reinterpret_cast<void*>(1)); // fails for no slot it allocated
}

bool ThisThreadMarked() {
    return Slot() == TLS_OUT_OF_INDEXES ? Marked : TlsGetValue(Slot()) != nullptr;
}

} // namespace platform
