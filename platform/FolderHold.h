// One save at a time in a folder, among the editors of both builds; not part of the platform's
// interface.
#pragma once

#include <functional>
#include <string>

namespace platform::detail {

// Where a save takes a lock of its folder: Busy while another editor holds it, Unavailable where
// the system has no such lock.
enum class Hold { Taken, Busy, Unavailable };
// The two locks of a folder, per system: the system's own among its editors, and the first
// byte of the lock file, which the editors of both builds take.
struct FolderLocks {
    std::function<Hold()> TakeOwn;
    std::function<void()> ReleaseOwn;
    std::function<Hold()> TakeByte;
};
// Takes both, the system's own first, until neither is Busy, waiting with yields for
// SaveWaitMilliseconds (the own lock is not held while the byte is waited for); after that raises
// EFCreateError naming path. True when the byte is held: every editor is kept out, and leftovers
// of killed saves may go.
bool HoldFolder(const std::string& path, const FolderLocks& locks);

// The lock every editor of a folder sees, both builds' (wine maps LockFileEx to the same fcntl
// lock): its first byte, in a file of this name in the folder, which stays there.
inline constexpr const char* LockFileName = ".editor-lock";

// Raises EFCreateError naming the lock file at lockPath, where something stands there that is not
// a plain lock file this user may write (a link, a second name of a file, a folder, a file of
// another user's): it is never used, followed or replaced, and without it the editors of the
// folder could save at once.
[[noreturn]] void RefuseLockFile(const std::string& lockPath);

// The one save at a time of a folder: how long a second one waits for it before it refuses.
inline constexpr int SaveWaitMilliseconds = 2000;

} // namespace platform::detail
