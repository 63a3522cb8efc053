#include "platform/Files.h"

#include "platform/Errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string& ExecutablePathOverride() {
    static std::string path;
    return path;
}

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
    int Release() {
        int fd = Fd;
        Fd = -1;
        return fd;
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

// Keeps the previous file as name + ".bak": a hard link where possible, else a copy.
bool KeepBackup(const std::string& target, const std::string& backup) {
    std::string temp = backup + ".new";
    ::unlink(temp.c_str());
    if (::link(target.c_str(), temp.c_str()) != 0) {
        std::vector<uint8_t> old;
        try {
            old = ReadWholeFile(target);
        } catch (const Exception&) {
            return false;
        }
        FileHandle out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.Fd < 0)
            return false;
        if (!WriteAll(out.Fd, old.data(), old.size()) || ::fsync(out.Fd) != 0) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string ExecutablePath() {
    if (!ExecutablePathOverride().empty())
        return ExecutablePathOverride();
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

void SetExecutablePathForTesting(const std::string& path) {
    ExecutablePathOverride() = path;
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
    if (info.st_size > MaxFileSize)
        throw EFOpenError(path, "The file is 2 GiB or larger, which is more than a save can be.");

    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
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

    // The save itself must be writable: a read-only save is refused even in a writable folder.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        FileHandle probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.Fd < 0)
            throw EFCreateError(path, SystemErrorText(errno));
    }

    const std::string folder = FolderOf(target);
    std::string temp = target + ".XXXXXX";
    FileHandle out(::mkstemp(temp.data()));
    if (out.Fd < 0)
        throw EFCreateError(path, SystemErrorText(errno));
    ::fcntl(out.Fd, F_SETFD, FD_CLOEXEC);

    auto fail = [&](auto error) {
        ::close(out.Release());
        ::unlink(temp.c_str());
        throw error;
    };
    if (exists) {
        ::fchmod(out.Fd, old.st_mode & 07777);
        if (::fchown(out.Fd, old.st_uid, old.st_gid) != 0) {
            // Only an owner change that the system refuses; the content is what matters.
        }
    }
    if (!WriteAll(out.Fd, data, size) || ::fsync(out.Fd) != 0)
        fail(EWriteError());
    if (::close(out.Release()) != 0) {
        ::unlink(temp.c_str());
        throw EWriteError();
    }
    if (exists && !KeepBackup(target, target + ".bak")) {
        ::unlink(temp.c_str());
        throw EWriteError();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw EFCreateError(path, SystemErrorText(error));
    }
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd >= 0)
        ::fsync(dir.Fd);
}

} // namespace platform
