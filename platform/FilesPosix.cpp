#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FilesShared.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes a descriptor on every way out.
struct FileHandle {
    int Fd = -1;
    explicit FileHandle(int fd) : Fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (Fd >= 0)
            ::close(Fd);
    }
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file a save path finally names, links followed; the path itself when it names nothing.
std::string ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// A file in folder that has no name until it is complete: a process killed while writing it
// leaves nothing behind. Falls back to a named temporary where the file system has no such files.
struct NewFile {
    int Fd = -1;
    std::string TempName; // set only for the fallback
};

NewFile CreateNewFile(const std::string& folder, const std::string& fallbackName, mode_t mode) {
#if defined(O_TMPFILE)
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode); // exactly the old save's mode, whatever the umask
        return {fd, {}};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return {-1, {}};
#endif
    std::string name = fallbackName + ".XXXXXX";
    int fd2 = ::mkstemp(name.data());
    if (fd2 < 0)
        return {-1, {}};
    ::fchmod(fd2, mode);
    return {fd2, name};
}

// Gives a complete new file the name `name`, which must not exist.
bool NameNewFile(const NewFile& file, const std::string& name) {
    if (!file.TempName.empty())
        return ::rename(file.TempName.c_str(), name.c_str()) == 0;
    const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

void Discard(NewFile& file) {
    if (file.Fd >= 0)
        ::close(file.Fd);
    file.Fd = -1;
    if (!file.TempName.empty())
        ::unlink(file.TempName.c_str());
}

// Keeps the previous file as backup: a hard link where possible, else a copy. A process killed
// in between leaves at worst no backup, never a partial one under its name.
bool KeepBackup(const std::string& target, const std::string& backup, const std::string& folder) {
    ::unlink(backup.c_str());
    if (::link(target.c_str(), backup.c_str()) == 0)
        return true;
    std::vector<uint8_t> old;
    try {
        old = ReadWholeFile(target);
    } catch (const Exception&) {
        return false;
    }
    NewFile copy = CreateNewFile(folder, backup, 0600);
    if (copy.Fd < 0)
        return false;
    const bool ok = WriteAll(copy.Fd, old.data(), old.size()) && ::fsync(copy.Fd) == 0 &&
                    NameNewFile(copy, backup);
    Discard(copy);
    return ok;
}

} // namespace

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    // Non-blocking so that a FIFO cannot stall the open; regular files ignore the flag.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Fd < 0)
        throw EFOpenError(path, SystemErrorText(errno));
    struct stat info {};
    if (::fstat(file.Fd, &info) != 0)
        throw EFOpenError(path, SystemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        throw EFOpenError(path, SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw EFOpenError(path, "Not a regular file.");
    std::vector<uint8_t> bytes = detail::FileBuffer(path, info.st_size);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::read(file.Fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError();
        done += static_cast<size_t>(got);
    }
    return bytes;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    const std::string target = ResolveLinks(path);
    const std::string folder = FolderOf(target);
    // The one name the replacement ever has besides the target; a leftover of a save that was
    // killed between naming and renaming it is removed here.
    const std::string staged = target + ".editor-new";
    struct stat leftover {};
    if (::lstat(staged.c_str(), &leftover) == 0 && S_ISREG(leftover.st_mode))
        ::unlink(staged.c_str());

    // The save itself must be writable: a read-only save is refused even in a writable folder.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        FileHandle probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.Fd < 0)
            throw EFCreateError(path, SystemErrorText(errno));
    }

    NewFile out = CreateNewFile(folder, staged, exists ? (old.st_mode & 07777) : 0644);
    if (out.Fd < 0)
        throw EFCreateError(path, SystemErrorText(errno));
    if (exists) {
        if (::fchown(out.Fd, old.st_uid, old.st_gid) != 0) {
            // Only an owner change the system refuses; the content is what matters.
        }
    }
    if (!WriteAll(out.Fd, data, size) || ::fsync(out.Fd) != 0) {
        Discard(out);
        throw EWriteError();
    }
    if (exists && !KeepBackup(target, target + ".bak", folder)) {
        Discard(out);
        throw EWriteError();
    }
    if (!NameNewFile(out, staged)) {
        const int error = errno;
        Discard(out);
        throw EFCreateError(path, SystemErrorText(error));
    }
    out.TempName = staged; // from here on it has a name to clean up
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        const int error = errno;
        Discard(out);
        throw EFCreateError(path, SystemErrorText(error));
    }
    out.TempName.clear();
    if (::close(out.Fd) != 0) {
        // Already renamed and flushed: a late close error cannot undo the complete file.
    }
    out.Fd = -1;
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd >= 0)
        ::fsync(dir.Fd);
}

} // namespace platform
