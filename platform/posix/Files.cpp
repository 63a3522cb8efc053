#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FilesShared.h"
#include "platform/Yield.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Closes a descriptor on every way out.
struct FileHandle {
    int Fd = -1;
    explicit FileHandle(int fd) : Fd(fd) {}
    FileHandle(FileHandle&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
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

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

// Opens a regular file for reading; a FIFO cannot stall the open, and anything else is refused.
FileHandle OpenForReading(const std::string& path, struct stat& info) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Fd < 0)
        throw EFOpenError(path, SystemErrorText(errno));
    if (::fstat(file.Fd, &info) != 0)
        throw EFOpenError(path, SystemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        throw EFOpenError(path, SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw EFOpenError(path, "Not a regular file.");
    return file;
}

void ReadAll(int fd, std::vector<uint8_t>& bytes, bool yielding = false) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t want = yielding ? std::min(bytes.size() - done, detail::YieldingReadChunk)
                                     : bytes.size() - done;
        ssize_t got = ::read(fd, bytes.data() + done, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError();
        done += static_cast<size_t>(got);
        if (yielding)
            YieldToMessageLoop();
    }
}

std::string ParentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a save path finally names, links followed; the path itself when it names nothing.
std::string ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// The names a save at target uses besides its own, each fitting the folder's name limit.
struct SaveNames {
    std::string Folder, Staged, BackupStaged, Backup, Template;
    explicit SaveNames(const std::string& target) : Folder(ParentFolder(target)) {
        const std::string name = NameOf(target);
        const size_t limit = NameLimit(Folder);
        Staged = InFolder(Folder, detail::NameWithSuffix(name, ".editor-new", limit));
        BackupStaged = InFolder(Folder, detail::NameWithSuffix(name, ".editor-bak", limit));
        Backup = InFolder(Folder, detail::NameWithSuffix(name, ".bak", limit));
        Template = InFolder(Folder, detail::NameWithSuffix(name, ".editor-XXXXXX", limit));
    }
};

// A file in folder that has no name until it is complete: a process killed while writing it
// leaves nothing behind. Falls back to a named temporary where the file system has no such files.
struct NewFile {
    int Fd = -1;
    std::string TempName; // set only once it has a name
};

NewFile CreateNewFile(const std::string& folder, const std::string& fallbackTemplate, mode_t mode) {
#if defined(O_TMPFILE)
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode); // exactly the old save's mode, whatever the umask
        return {fd, {}};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return {-1, {}};
#endif
    std::string name = fallbackTemplate;
    int staged = ::mkstemp(name.data());
    if (staged < 0)
        return {-1, {}};
    ::fchmod(staged, mode);
    return {staged, name};
}

// Gives a complete new file the name `name`, which must not exist.
bool NameNewFile(NewFile& file, const std::string& name) {
    if (!file.TempName.empty()) {
        if (::rename(file.TempName.c_str(), name.c_str()) != 0)
            return false;
    } else {
        const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
    }
    file.TempName = name;
    return true;
}

void Discard(NewFile& file) {
    if (file.Fd >= 0)
        ::close(file.Fd);
    file.Fd = -1;
    if (!file.TempName.empty())
        ::unlink(file.TempName.c_str());
}

// A leftover of a save that was killed between naming a file and renaming it.
void RemoveLeftover(const std::string& name) {
    struct stat leftover {};
    if (::lstat(name.c_str(), &leftover) == 0 && S_ISREG(leftover.st_mode))
        ::unlink(name.c_str());
}

// The new file keeps the old save's owner where the system allows it, else at least its group
// (a member of the save's group may set that), and always its mode.
void KeepOwnership(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is allowed: the content is what matters.
    }
    ::fchmod(fd, old.st_mode & 07777); // an owner change may have cleared set-id bits
}

// A copy of the previous file under `staged`, where the file system has no hard links.
bool CopyTo(const std::string& target, const SaveNames& names) {
    std::vector<uint8_t> old;
    try {
        old = ReadWholeFile(target);
    } catch (const Exception&) {
        return false;
    }
    NewFile copy = CreateNewFile(names.Folder, names.Template, 0600);
    if (copy.Fd < 0)
        return false;
    if (WriteAll(copy.Fd, old.data(), old.size()) && ::fsync(copy.Fd) == 0 &&
        NameNewFile(copy, names.BackupStaged)) {
        ::close(copy.Fd);
        return true;
    }
    Discard(copy);
    return false;
}

// Replaces the backup with the previous file in one rename, so that a failure at any point
// leaves the older backup as it was. Returns 0, or the errno of the failure.
int KeepBackup(const std::string& target, const SaveNames& names) {
    if (::link(target.c_str(), names.BackupStaged.c_str()) != 0 && !CopyTo(target, names))
        return errno != 0 ? errno : EIO;
    const int error = ::rename(names.BackupStaged.c_str(), names.Backup.c_str()) == 0 ? 0 : errno;
    // Gone after a rename, except where the backup already was this very file: a rename between
    // two names of one file changes nothing.
    ::unlink(names.BackupStaged.c_str());
    return error;
}

} // namespace

std::string SystemErrorText(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
    case SystemError::NoSuchFolder:
        return SystemErrorText(ENOENT);
    case SystemError::AccessDenied:
        return SystemErrorText(EACCES);
    case SystemError::IsAFolder:
        return SystemErrorText(EISDIR);
    case SystemError::NameTooLong:
        return SystemErrorText(ENAMETOOLONG);
    case SystemError::InUse:
        return SystemErrorText(ETXTBSY);
    }
    return {};
}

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

bool IsNameTooLong(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 && errno == ENAMETOOLONG;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, bool yielding) {
    struct stat info {};
    FileHandle file = OpenForReading(path, info);
    std::vector<uint8_t> bytes = detail::FileBuffer(path, info.st_size);
    ReadAll(file.Fd, bytes, yielding);
    return bytes;
}

void ReadWholeFile(const std::string& path, TMemoryStream& stream, FileIdentity* identity) {
    struct stat info {};
    FileHandle file = OpenForReading(path, info);
    stream.Clear(); // the old content goes before the new is allocated, never both at once
    std::vector<uint8_t> bytes = detail::FileBuffer(path, info.st_size);
    ReadAll(file.Fd, bytes);
    stream.Assign(std::move(bytes));
    if (identity != nullptr)
        *identity = IdentityOf(info);
}

bool IsSameUnchangedFile(const std::string& path, const FileIdentity& loaded) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw EFCreateError(path, SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw EFCreateError(path, S_ISDIR(info.st_mode) ? SystemErrorText(EISDIR)
                                                        : "Not a regular file.");
    return IdentityOf(info) == loaded;
}

std::string BackupPath(const std::string& path) {
    return SaveNames(ResolveLinks(path)).Backup;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    const std::string target = ResolveLinks(path);
    const SaveNames names(target);
    RemoveLeftover(names.Staged);
    RemoveLeftover(names.BackupStaged);

    // The save itself must be writable: a read-only save is refused even in a writable folder.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        FileHandle probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.Fd < 0)
            throw EFCreateError(path, SystemErrorText(errno));
    }

    NewFile out =
        CreateNewFile(names.Folder, names.Template, exists ? (old.st_mode & 07777) : 0644);
    if (out.Fd < 0)
        throw EFCreateError(path, SystemErrorText(errno));
    if (exists)
        KeepOwnership(out.Fd, old);
    if (!WriteAll(out.Fd, data, size) || ::fsync(out.Fd) != 0) {
        Discard(out);
        throw EWriteError();
    }
    // Complete and named before the backup changes: a failure up to the rename below leaves the
    // old save and the older backup as they were.
    if (!NameNewFile(out, names.Staged)) {
        const int error = errno;
        Discard(out);
        throw EFCreateError(path, SystemErrorText(error));
    }
    if (exists) {
        if (const int error = KeepBackup(target, names); error != 0) {
            Discard(out);
            throw EFCreateError(names.Backup, SystemErrorText(error));
        }
    }
    if (::rename(names.Staged.c_str(), target.c_str()) != 0) {
        const int error = errno;
        Discard(out);
        throw EFCreateError(path, SystemErrorText(error));
    }
    out.TempName.clear();
    if (::close(out.Fd) != 0) {
        // Already renamed and flushed: a late close error cannot undo the complete file.
    }
    out.Fd = -1;
    FileHandle dir(::open(names.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd >= 0)
        ::fsync(dir.Fd);
}

} // namespace platform
