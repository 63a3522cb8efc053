// A save's steps on POSIX systems: the new file staged and flushed, the backup, the replace.
#include "platform/SaveSteps.h"
#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Files.h"
#include "platform/FolderHold.h"
#include "platform/SaveNames.h"
#include "platform/Yield.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/FolderLocks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

// The names a save uses besides its own, each fitting the folder's name limit; the staging
// names are these prefixes and random characters.
struct SaveNames {
    std::string Folder, Name, Backup, StagedPrefix, BackupPrefix;
    SaveNames(const std::string& target, size_t limit)
        : Folder(ParentFolder(target)), Name(NameOf(target)),
          Backup(detail::NameWithSuffix(Name, ".bak", limit)),
          StagedPrefix(detail::StagingPrefix(Name, ".editor-new-", limit)),
          BackupPrefix(detail::StagingPrefix(Name, ".editor-bak-", limit)) {}
};

// Tries names from prefix until `make` takes one that was free; false on any other failure,
// with errno set.
template <typename Make> bool WithNewName(const std::string& prefix, std::string& name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + detail::StagingTag();
        if (make(name))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A file in the folder that has no name until it is complete: a process killed while writing it
// leaves nothing behind. Where the file system has no such files, it is created under a new
// staging name at once.
struct NewFile {
    int Fd = -1;
    std::string Name; // set once it has a name in the folder
};

NewFile CreateNewFile(int folder, const std::string& prefix, mode_t mode) {
#if defined(O_TMPFILE)
    int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode); // exactly the old save's mode, whatever the umask
        return {fd, {}};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return {-1, {}};
#endif
    NewFile file;
    WithNewName(prefix, file.Name, [&](const std::string& name) {
        file.Fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return file.Fd >= 0;
    });
    if (file.Fd < 0)
        return {-1, {}};
    ::fchmod(file.Fd, mode);
    return file;
}

// Gives a complete new file a new staging name from prefix.
bool NameNewFile(NewFile& file, int folder, const std::string& prefix) {
    if (!file.Name.empty())
        return true; // named at its creation
    const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
    return WithNewName(prefix, file.Name, [&](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

void Discard(NewFile& file, int folder) {
    if (file.Fd >= 0)
        ::close(file.Fd);
    file.Fd = -1;
    if (!file.Name.empty())
        ::unlinkat(folder, file.Name.c_str(), 0);
    file.Name.clear();
}

// The editor's own leftovers of a save that was killed between naming a file and renaming it:
// regular files whose names are a staging prefix and a staging tag. Whoever the file system says
// owns them (a mount may show one owner for all): the folder is held, so no live save's file is
// among them. A folder or a link that happens to match stays.
void RemoveLeftovers(int folder, const SaveNames& names, FileIdentity* decided) {
    const int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    std::vector<std::string> leftovers;
    for (const dirent* entry; (entry = ::readdir(entries)) != nullptr;) {
        const std::string name = entry->d_name;
        for (const std::string* prefix : {&names.StagedPrefix, &names.BackupPrefix})
            if (name.size() == prefix->size() + detail::StagingTagLength &&
                name.rfind(*prefix, 0) == 0 &&
                detail::IsStagingTag(std::string_view(name).substr(prefix->size())))
                leftovers.push_back(name);
    }
    ::closedir(entries);
    for (const std::string& name : leftovers) {
        struct stat info {
        }, save{};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        // A backup staged by a killed save is a second name of the save itself.
        bool ofSave = decided != nullptr && ::fstatat(folder, names.Name.c_str(), &save, 0) == 0 &&
                      save.st_dev == info.st_dev && save.st_ino == info.st_ino;
        if (ofSave) {
            const FileIdentity before = IdentityOf(save);
            ofSave = detail::StillAsDecided(&before, decided, false);
        }
        ::unlinkat(folder, name.c_str(), 0);
        struct stat after {};
        if (ofSave && ::fstatat(folder, names.Name.c_str(), &after, 0) == 0) {
            FileIdentity now = IdentityOf(after);
            now.Changed = decided->Changed;
            if (detail::SameButFileNumber(now, *decided))
                decided->Changed = IdentityOf(after).Changed;
        }
    }
}

// The new file keeps the old save's owner where the system allows it, else at least its group
// (a member of the save's group may set that), and always its mode.
void KeepOwnership(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return; // already the old save's: each change would be a write to the disk's journal
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is allowed: the content is what matters.
    }
    ::fchmod(fd, old.st_mode & 07777); // an owner change may have cleared set-id bits
}

// A copy of the previous file under a new staging name, where the file system has no hard links:
// with the save's mode, and its owner where the system allows it; `source` is the file read.
bool CopyTo(int folder, const SaveNames& names, const struct stat& saved, std::string& staged,
            FileIdentity& source) {
    std::vector<uint8_t> old;
    try {
        FileHandle file(::openat(folder, names.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat info {};
        if (file.Fd < 0 || ::fstat(file.Fd, &info) != 0)
            return false;
        source = IdentityOf(info);
        old = detail::FileBuffer(names.Name, info.st_size);
        ReadAll(file.Fd, old, static_cast<size_t>(info.st_size));
    } catch (const Exception&) {
        errno = EIO;
        return false;
    }
    NewFile copy = CreateNewFile(folder, names.BackupPrefix, saved.st_mode & 07777);
    if (copy.Fd < 0)
        return false;
    KeepOwnership(copy.Fd, saved);
    if (WriteAll(copy.Fd, old.data(), old.size()) && ::fsync(copy.Fd) == 0 &&
        NameNewFile(copy, folder, names.BackupPrefix)) {
        ::close(copy.Fd);
        staged = copy.Name;
        return true;
    }
    const int error = errno;
    Discard(copy, folder);
    errno = error;
    return false;
}

// The previous file under a new staging name, to become the backup; returns 0, or the errno of
// the failure.
int StageBackupOf(int folder, const SaveNames& names, const struct stat& old, std::string& staged,
                  FileIdentity& source) {
    const bool linked = WithNewName(names.BackupPrefix, staged, [&](const std::string& name) {
        return ::linkat(folder, names.Name.c_str(), folder, name.c_str(), 0) == 0;
    });
    if (linked) {
        struct stat info {};
        if (::fstatat(folder, staged.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            source = IdentityOf(info);
            return 0;
        }
        const int error = errno;
        ::unlinkat(folder, staged.c_str(), 0);
        staged.clear();
        return error;
    }
    staged.clear();
    if (!CopyTo(folder, names, old, staged, source))
        return errno != 0 ? errno : EIO;
    return 0;
}

// The bytes the new file holds, read back through its own descriptor: a file system that takes a
// write and keeps other bytes fails the save here, before the old save is touched.
bool ReadsBackAs(int fd, const uint8_t* data, size_t size) {
    std::vector<uint8_t> back(std::min<size_t>(size, detail::CompareChunk));
    for (size_t done = 0; done < size;) {
        const size_t want = std::min(back.size(), size - done);
        const ssize_t got = ::pread(fd, back.data(), want, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || std::memcmp(back.data(), data + done, static_cast<size_t>(got)) != 0)
            return false;
        done += static_cast<size_t>(got);
    }
    struct stat info {};
    return ::fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) == size;
}

constexpr const char* OwnersOnly =
    "The folder lets only a file's owner replace it, and this file is another user's.";
// The editor's user's login name, else their number.
std::string UserName() {
    passwd entry{}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    return std::to_string(::geteuid());
}

// In a folder with the sticky bit a file is renamed over or removed only by its owner, the
// folder's owner or root.
bool MayReplace(const struct stat& folder, const struct stat& file) {
    const uid_t me = ::geteuid();
    return !(folder.st_mode & S_ISVTX) || me == 0 || file.st_uid == me || folder.st_uid == me;
}

// The steps of a save in its folder, relative to the folder, so that no name passes PATH_MAX.
class PosixSaveSteps final : public detail::SaveSteps {
  public:
    PosixSaveSteps(const std::string& path, const std::string& target, int folder)
        : SaveSteps(path), Folder(folder), Names(target, NameLimit(folder)) {}

    FolderLock Lock; // goes with the steps, at the session's end

    bool RefuseEarly() override {
        if (::fstat(Folder.Fd, &FolderInfo) != 0)
            throw EFCreateError(Path, SystemErrorText(errno));
        // The save itself must be writable: a read-only save is refused even in a writable
        // folder.
        Exists = ::fstatat(Folder.Fd, Names.Name.c_str(), &Old, 0) == 0;
        if (!Exists)
            return false;
        if (!MayReplace(FolderInfo, Old))
            throw EFCreateError(Path, OwnersOnly);
        FileHandle probe(
            ::openat(Folder.Fd, Names.Name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.Fd < 0)
            throw EFCreateError(Path, SystemErrorText(errno));
        return true;
    }
    void RemoveLeftovers(FileIdentity* decided) override {
        platform::RemoveLeftovers(Folder.Fd, Names, decided);
    }
    void CreateStaged() override {
        Staged =
            CreateNewFile(Folder.Fd, Names.StagedPrefix, Exists ? (Old.st_mode & 07777) : 0644);
        if (Staged.Fd < 0)
            throw EFCreateError(Path, SystemErrorText(errno));
        if (Exists)
            KeepOwnership(Staged.Fd, Old);
    }
    bool WriteStaged(const uint8_t* data, size_t size) override {
        // A chunk at a time with a yield between them: a gigabyte written and flushed at once
        // holds the window for seconds. Each chunk is sent on its way to the disk once written,
        // and the one two before it waited for: the disk takes them while the next is written,
        // and a file of two chunks (a real save) never waits here, its flush left to the thread
        // that runs beside the read-back.
        const int fd = Staged.Fd;
        return detail::InChunks(size, detail::YieldingWriteChunk, [&](size_t done, size_t chunk) {
            if (!WriteAll(fd, data + done, chunk))
                return false;
            ::sync_file_range(fd, static_cast<off_t>(done), static_cast<off_t>(chunk),
                              SYNC_FILE_RANGE_WRITE);
            if (done >= 2 * detail::YieldingWriteChunk)
                ::sync_file_range(fd, static_cast<off_t>(done - 2 * detail::YieldingWriteChunk),
                                  static_cast<off_t>(detail::YieldingWriteChunk),
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                      SYNC_FILE_RANGE_WAIT_AFTER);
            return true;
        });
    }
    bool FlushStaged() override { return ::fsync(Staged.Fd) == 0; }
    bool StagedReadsBackAs(const uint8_t* data, size_t size) override {
        return ReadsBackAs(Staged.Fd, data, size);
    }
    void NameStaged() override {
        if (!NameNewFile(Staged, Folder.Fd, Names.StagedPrefix))
            throw EFCreateError(Path, SystemErrorText(errno));
    }
    void DiscardStaged() override { Discard(Staged, Folder.Fd); }
    bool IdentityNow(FileIdentity& now) override {
        struct stat info {};
        if (::fstatat(Folder.Fd, Names.Name.c_str(), &info, 0) != 0)
            return false;
        now = IdentityOf(info);
        return true;
    }
    void StageBackup(FileIdentity& source) override {
        if (const int error = StageBackupOf(Folder.Fd, Names, Old, BackupStaged, source);
            error != 0)
            throw EFCreateError(InFolder(Names.Folder, Names.Backup), SystemErrorText(error));
    }
    void CommitBackup() override {
        int error = 0;
        for (int choice = 0; choice < detail::BackupChoices; ++choice) {
            const std::string name = choice == 0 ? Names.Backup
                                                 : detail::BackupName(Names.Name, UserName(),
                                                                      choice, NameLimit(Folder.Fd));
            error = ::renameat(Folder.Fd, BackupStaged.c_str(), Folder.Fd, name.c_str()) == 0
                        ? 0
                        : errno;
            // Another user's file, planted or left, in a folder where only its owner may replace
            // it: the owner's saves go on with a backup of their own beside it.
            if (error == 0 && choice > 0)
                BackupElsewhere = InFolder(Names.Folder, name);
            if (error != EPERM && error != EACCES)
                break;
        }
        // Gone after a rename, except where the backup already was this very file: a rename
        // between two names of one file changes nothing.
        DiscardBackup();
        if (error != 0)
            throw EFCreateError(InFolder(Names.Folder, Names.Backup), SystemErrorText(error));
    }
    void DiscardBackup() override {
        if (!BackupStaged.empty())
            ::unlinkat(Folder.Fd, BackupStaged.c_str(), 0);
        BackupStaged.clear();
    }
    bool Replace(const std::function<bool(const FileIdentity* old)>& decided) override {
        const char* staged = Staged.Name.c_str();
        const char* name = Names.Name.c_str();
        // Swapped, the two names each still hold a file, and the one swapped out can be looked
        // at: another editor's save, put there since the last look, goes back to its name.
        const bool swapped =
            Exists && ::renameat2(Folder.Fd, staged, Folder.Fd, name, RENAME_EXCHANGE) == 0;
        const int error = swapped ? 0 : errno;
        // Where the file system cannot swap, the name is replaced as it stands, right after the
        // last look.
        const bool cannotSwap = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
        if (swapped) {
            struct stat info {};
            const bool found = ::fstatat(Folder.Fd, staged, &info, AT_SYMLINK_NOFOLLOW) == 0;
            const FileIdentity old = found ? IdentityOf(info) : FileIdentity{};
            if (!decided(found ? &old : nullptr)) {
                if (::renameat2(Folder.Fd, staged, Folder.Fd, name, RENAME_EXCHANGE) != 0) {
                    // Never seen: the other file stays under the staging name, not discarded.
                    const int backError = errno;
                    Staged.Name.clear();
                    throw EFCreateError(Path, SystemErrorText(backError));
                }
                return false;
            }
            // The file decided on, which the backup holds: its name here goes.
            ::unlinkat(Folder.Fd, staged, 0);
        } else if (Exists && error == ENOENT && !decided(nullptr)) {
            return false; // the name holds nothing now
        } else if (Exists && error != ENOENT && !cannotSwap) {
            throw EFCreateError(Path, SystemErrorText(error));
        } else if (::renameat(Folder.Fd, staged, Folder.Fd, name) != 0) {
            throw EFCreateError(Path, SystemErrorText(errno));
        }
        Staged.Name.clear();
        if (::close(Staged.Fd) != 0) {
            // Already renamed and flushed: a late close error cannot undo the complete file.
        }
        Staged.Fd = -1;
        ::fsync(Folder.Fd);
        return true;
    }

  private:
    FileHandle Folder;
    SaveNames Names;
    struct stat FolderInfo {};
    struct stat Old {};
    bool Exists = false;
    NewFile Staged;
    std::string BackupStaged;
};

} // namespace

std::unique_ptr<detail::SaveSteps> detail::HoldForSave(const std::string& path) {
    const std::string target = ResolveLinks(path);
    const int folder = OpenFolder(ParentFolder(target));
    if (folder < 0)
        throw EFCreateError(path, SystemErrorText(errno));
    auto steps = std::make_unique<PosixSaveSteps>(path, target, folder);
    steps->Locked = steps->Lock.Hold(path, folder, ParentFolder(target));
    return steps;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    SaveSession session(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        const FileIdentity now = IdentityOf(info);
        session.Write(data, size, &now);
    } else {
        session.Write(data, size, nullptr);
    }
}

} // namespace platform
