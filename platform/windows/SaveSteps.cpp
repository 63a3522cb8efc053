// A save's steps on Windows: the new file staged and flushed, the backup, the replace.
#include "platform/SaveSteps.h"
#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Files.h"
#include "platform/FolderHold.h"
#include "platform/SaveNames.h"
#include "platform/Yield.h"
#include "platform/windows/FolderLocks.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Wide.h"

#include <algorithm>
#include <cstring>

namespace platform {

using namespace windows;

namespace {

// The names a save uses besides its own, each within the name limit, and the system's form of
// each (the W members). The staging names are new at each use: a prefix and six random
// characters.
struct SaveNames {
    std::string Folder, Name, Backup;
    std::wstring WPath, WBackup, WStagedPrefix, WBackupPrefix;
    explicit SaveNames(const std::string& path) {
        Folder = FolderPart(path);
        Name = path.substr(Folder.size());
        const std::string& name = Name;
        Backup = Folder + detail::NameWithSuffix(name, ".bak", NameLimit);
        WPath = LongPath(path);
        WBackup = LongPath(Backup);
        WStagedPrefix = Prefix(name, ".editor-new-");
        WBackupPrefix = Prefix(name, ".editor-bak-");
    }
    std::wstring Prefix(const std::string& name, const std::string& suffix) const {
        const std::string prefix = detail::StagingPrefix(name, suffix, NameLimit);
        // The system's form of the whole name, less the random characters.
        std::wstring wide = LongPath(Folder + prefix + detail::StagingTag());
        wide.resize(wide.size() - detail::StagingTagLength);
        return wide;
    }
};

// Tries names from prefix until `make` takes one that was free; false on any other failure,
// with the last error set.
template <typename Make>
bool WithNewName(const std::wstring& prefix, std::wstring& name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + windows::Wide(detail::StagingTag());
        if (make(name))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// The editor's own leftovers of an earlier save that could not remove them (a process killed,
// or a file the game held open): files whose names are a staging prefix and a staging tag. The
// folder is held, so no live save's file is among them. Folders and links that match stay.
void RemoveLeftovers(const SaveNames& names, FileIdentity* decided) {
    for (const std::wstring* prefix : {&names.WStagedPrefix, &names.WBackupPrefix}) {
        const size_t slash = prefix->find_last_of(L"\\/");
        const std::wstring folder =
            slash == std::wstring::npos ? L"" : prefix->substr(0, slash + 1);
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((*prefix + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            const std::wstring name = found.cFileName;
            const bool plainFile = (found.dwFileAttributes &
                                    (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
            const size_t prefixLength = prefix->size() - folder.size();
            if (plainFile && name.size() == prefixLength + detail::StagingTagLength &&
                detail::IsStagingTag(windows::Utf8(std::wstring_view(name).substr(prefixLength))) &&
                OpensItself(folder, name)) {
                // A backup staged by a killed save is a second name of the save itself.
                FileIdentity leftover, save;
                const bool ofSave =
                    decided != nullptr && CurrentIdentity(folder + name, leftover) &&
                    CurrentIdentity(names.WPath, save) && leftover.Device == save.Device &&
                    leftover.File == save.File && detail::StillAsDecided(&save, decided, false);
                DeleteFileW((folder + name).c_str());
                FileIdentity after;
                if (ofSave && CurrentIdentity(names.WPath, after)) {
                    const int64_t changed = after.Changed;
                    after.Changed = decided->Changed;
                    if (detail::SameButFileNumber(after, *decided))
                        decided->Changed = changed;
                }
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
}

// What the new file holds, read back through its own handle: a file system that takes a write
// and keeps other bytes fails the save here, before the old save is touched.
bool ReadsBackAs(HANDLE file, const uint8_t* data, size_t size) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    std::vector<uint8_t> back(std::min<size_t>(size, detail::CompareChunk));
    for (size_t done = 0; done < size;) {
        const DWORD want = static_cast<DWORD>(std::min(back.size(), size - done));
        DWORD got = 0;
        if (!ReadFile(file, back.data(), want, &got, nullptr) || got == 0 ||
            std::memcmp(back.data(), data + done, got) != 0)
            return false;
        done += got;
    }
    LARGE_INTEGER length{};
    return GetFileSizeEx(file, &length) && static_cast<uint64_t>(length.QuadPart) == size;
}

// The editor's user's login name, else "user".
std::string UserName() {
    wchar_t name[257] = {};
    DWORD length = 257;
    if (GetUserNameW(name, &length) && length > 1)
        return windows::Utf8(std::wstring_view(name, length - 1));
    return "user";
}

// The file a save path names, a link followed, as on Linux: the path itself where no link
// stands there (or nothing does).
std::string FollowedPath(const std::string& path) {
    const std::wstring name = windows::Wide(path.substr(FolderPart(path).size()));
    if (GetFileAttributesW(LongPath(path).c_str()) == INVALID_FILE_ATTRIBUTES ||
        OpensItself(FolderPrefix(path), name))
        return path;
    std::wstring final = FinalName(LongPath(path));
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0)
        final.erase(0, 4);
    return final.empty() ? path : windows::Utf8(final);
}

// The steps of a save in its folder, through the system's long paths; `target` is the file the
// save's path names, links followed.
class WindowsSaveSteps final : public detail::SaveSteps {
  public:
    WindowsSaveSteps(const std::string& path, const std::string& target)
        : SaveSteps(path), Names(target) {}
    FolderLock Lock; // goes with the steps, at the session's end

    bool RefuseEarly() override {
        const DWORD attributes = GetFileAttributesW(Names.WPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        // The read-only attribute is refused here, as Windows refuses it to every user; wine
        // leaves it to the Unix permission bits, which do not stop root.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            throw EFCreateError(Path, WindowsErrorText(ERROR_ACCESS_DENIED));
        // Written and, in the end, replaced: a program that holds it open without letting it be
        // replaced (the game, as the C runtime opens files) fails the save here, by its name.
        Handle probe(CreateFileW(Names.WPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid())
            throw EFCreateError(Path, WindowsErrorText(GetLastError()));
        return true;
    }
    void RemoveLeftovers(FileIdentity* decided) override {
        platform::RemoveLeftovers(Names, decided);
    }
    void CreateStaged() override {
        if (!WithNewName(Names.WStagedPrefix, Staged, [&](const std::wstring& name) {
                Out.Value = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
                return Out.Valid();
            })) {
            Staged.clear();
            throw EFCreateError(Path, WindowsErrorText(GetLastError()));
        }
    }
    bool WriteStaged(const uint8_t* data, size_t size) override {
        // A chunk at a time with a yield between them; flushed once, at the end.
        return detail::InChunks(size, detail::YieldingWriteChunk, [&](size_t done, size_t chunk) {
            return WriteAll(Out.Value, data + done, chunk);
        });
    }
    bool FlushStaged() override { return FlushFileBuffers(Out.Value) != 0; }
    bool StagedReadsBackAs(const uint8_t* data, size_t size) override {
        return ReadsBackAs(Out.Value, data, size);
    }
    void NameStaged() override { Close(); } // named at its creation; closed to be renamed
    void DiscardStaged() override {
        Close();
        if (!Staged.empty())
            DeleteFileW(Staged.c_str());
        Staged.clear();
    }
    bool IdentityNow(FileIdentity& now) override { return CurrentIdentity(Names.WPath, now); }
    void StageBackup(FileIdentity& source) override {
        if (!WithNewName(Names.WBackupPrefix, BackupStaged, [&](const std::wstring& name) {
                return CreateHardLinkW(name.c_str(), Names.WPath.c_str(), nullptr) ||
                       (GetLastError() != ERROR_ALREADY_EXISTS &&
                        CopyFileW(Names.WPath.c_str(), name.c_str(), TRUE));
            })) {
            // The save itself could not be linked or read: the game may hold it.
            BackupStaged.clear();
            throw EFCreateError(Path, WindowsErrorText(GetLastError()));
        }
        // A link is the file itself; a copy keeps its source's size and modification time.
        if (!CurrentIdentity(BackupStaged, source))
            source = FileIdentity{};
    }
    void CommitBackup() override {
        DWORD error = ERROR_SUCCESS;
        for (int choice = 0; choice < detail::BackupChoices; ++choice) {
            const std::string name =
                choice == 0
                    ? Names.Backup
                    : Names.Folder + detail::BackupName(Names.Name, UserName(), choice, NameLimit);
            const std::wstring wide = choice == 0 ? Names.WBackup : LongPath(name);
            error = MoveFileExW(BackupStaged.c_str(), wide.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                        ? ERROR_SUCCESS
                        : NamingTheFolder(wide, GetLastError());
            // A file that this user may not replace (another user's in a shared folder, or one
            // marked read-only): the owner's saves go on with a backup of their own beside it.
            if (error == ERROR_SUCCESS && choice > 0)
                BackupElsewhere = name;
            if (error != ERROR_ACCESS_DENIED)
                break;
        }
        if (error != ERROR_SUCCESS) {
            DiscardBackup();
            throw EFCreateError(Names.Backup, WindowsErrorText(error));
        }
        // Under wine a move between two names of one file changes nothing: the staged name
        // stays, and goes here.
        DiscardBackup();
    }
    void DiscardBackup() override {
        if (!BackupStaged.empty())
            DeleteFileW(BackupStaged.c_str());
        BackupStaged.clear();
    }
    bool Replace(const std::function<bool(const FileIdentity* old)>&) override {
        // The system has no swap of two names: the name is replaced as it stands, right after
        // the last look.
        if (!MoveFileExW(Staged.c_str(), Names.WPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw EFCreateError(Path, WindowsErrorText(GetLastError()));
        Staged.clear();
        return true;
    }

  private:
    void Close() {
        if (Out.Valid())
            CloseHandle(Out.Value);
        Out.Value = INVALID_HANDLE_VALUE;
    }

    const SaveNames Names;
    Handle Out{INVALID_HANDLE_VALUE};
    std::wstring Staged, BackupStaged;
};

} // namespace

std::unique_ptr<detail::SaveSteps> detail::HoldForSave(const std::string& path) {
    const std::string target = FollowedPath(path);
    auto steps = std::make_unique<WindowsSaveSteps>(path, target);
    steps->Locked = steps->Lock.Hold(path, target);
    return steps;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    SaveSession session(path);
    FileIdentity now;
    const bool exists = CurrentIdentity(LongPath(path), now);
    session.Write(data, size, exists ? &now : nullptr);
}

} // namespace platform
