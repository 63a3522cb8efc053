// Waiting for a folder's locks, and refusing a lock file that cannot be one.
#include "platform/FolderHold.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

#include <chrono>
#include <thread>

namespace platform::detail {

bool HoldFolder(const std::string& path, const FolderLocks& locks) {
    const TimePoint until = Now() + std::chrono::milliseconds(SaveWaitMilliseconds);
    for (;;) {
        const Hold own = locks.TakeOwn();
        if (own != Hold::Busy) {
            const Hold byte = locks.TakeByte();
            if (byte != Hold::Busy)
                return byte == Hold::Taken;
            if (own == Hold::Taken)
                locks.ReleaseOwn();
        }
        if (Now() >= until)
            throw EFCreateError(path, "Another editor is saving a file in its folder now. Try "
                                      "again once it has finished.");
        // Each wait ends a slice: the window's throttle looks at the clock only once in many
        // yields, and would run the loop about once a second here.
        YieldAtSliceEnd();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void RefuseLockFile(const std::string& lockPath) {
    throw EFCreateError(lockPath,
                        "Something other than the editors' lock file stands at this name (a link, "
                        "a folder, or a file this user may not write), so this save could not "
                        "keep other editors out. Remove it, or have its owner remove it, then "
                        "save again.");
}

} // namespace platform::detail
