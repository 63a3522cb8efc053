// The folder's locks on POSIX systems: the lock file, taken only as a plain file of its own.
#include "platform/posix/FolderLocks.h"

#include "platform/FolderHold.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

// The folder's lock file, made where nothing stands at its name; never through a link, and never
// one that is not a plain file of one name that this user may write (RefuseLockFile). A handle of
// -1 where the folder takes no new file: the save then fails on its own, naming the save.
FileHandle OpenLockFile(int folder, const std::string& lockPath) {
    FileHandle file(::openat(folder, detail::LockFileName,
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
    struct stat info {};
    if (file.Fd < 0) {
        const int error = errno;
        if (error != EROFS &&
            ::fstatat(folder, detail::LockFileName, &info, AT_SYMLINK_NOFOLLOW) == 0)
            detail::RefuseLockFile(lockPath);
        return FileHandle(-1);
    }
    if (::fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        detail::RefuseLockFile(lockPath);
    if (info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0666)
        ::fchmod(file.Fd, 0666); // once: a change of mode is a write to the disk's journal
    return file;
}

} // namespace

bool FolderLock::Hold(const std::string& path, int folder, const std::string& folderPath) {
    // The file is open to every user, so that no one is locked out by who made it.
    LockFile = OpenLockFile(folder, InFolder(folderPath, detail::LockFileName));
    const auto take = [](auto attempt) {
        for (;;) {
            if (attempt())
                return detail::Hold::Taken;
            if (errno != EINTR)
                return errno == EWOULDBLOCK || errno == EAGAIN || errno == EACCES
                           ? detail::Hold::Busy
                           : detail::Hold::Unavailable;
        }
    };
    return detail::HoldFolder(
        path, {[&] { return take([folder] { return ::flock(folder, LOCK_EX | LOCK_NB) == 0; }); },
               [folder] { ::flock(folder, LOCK_UN); },
               [&] {
                   if (LockFile.Fd < 0)
                       return detail::Hold::Unavailable;
                   return take([&] {
                       struct flock first {};
                       first.l_type = F_WRLCK;
                       first.l_whence = SEEK_SET;
                       first.l_len = 1;
                       return ::fcntl(LockFile.Fd, F_SETLK, &first) == 0;
                   });
               }});
}

} // namespace platform::posix
