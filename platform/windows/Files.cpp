// The file helpers on Windows. Paths come as UTF-8, as on every system, and reach the system as
// UTF-16 through the wide functions, so that any name the file system takes can be opened.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FilesShared.h"
#include "platform/Yield.h"
#include "platform/windows/Wide.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include <windows.h>

namespace platform {

namespace {

constexpr size_t NameLimit = 255;
constexpr size_t LongPathLimit = 32767;

// The system's form of a path. One of MAX_PATH or more goes with the "\\?\" prefix, which lifts
// the limit but takes only backslashes.
std::wstring LongPath(const std::string& path) {
    std::wstring wide = windows::Wide(path);
    if (wide.size() < MAX_PATH)
        return wide;
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    if (wide.size() > 2 && wide[1] == L':')
        return L"\\\\?\\" + wide;
    if (wide.rfind(L"\\\\", 0) == 0 && wide.rfind(L"\\\\?\\", 0) != 0)
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

std::string WindowsErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? windows::Utf8(std::wstring_view(buffer, length))
                                  : "Error " + std::to_string(error);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

struct Handle {
    HANDLE Value;
    explicit Handle(HANDLE value) : Value(value) {}
    Handle(Handle&& other) noexcept : Value(other.Value) { other.Value = INVALID_HANDLE_VALUE; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (Value != INVALID_HANDLE_VALUE)
            CloseHandle(Value);
    }
    bool Valid() const { return Value != INVALID_HANDLE_VALUE; }
};

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// False when the system cannot tell.
bool IdentityOf(HANDLE file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(file, &info) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
        return false;
    const auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
    identity = {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                static_cast<int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
                static_cast<int64_t>(
                    join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
                times.ChangeTime.QuadPart};
    return true;
}

// Opened for its attributes alone, so that a game holding it open does not stop the look.
bool CurrentIdentity(const std::wstring& path, FileIdentity& identity) {
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && IdentityOf(file.Value, identity);
}

// The system refuses a folder where a file is wanted as "access denied": say what it is instead.
DWORD NamingTheFolder(const std::wstring& path, DWORD error) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    return error;
}

// Opened for reading; others may read it meanwhile but not write it.
Handle OpenForReading(const std::string& path) {
    const std::wstring wide = LongPath(path);
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFOpenError(path, WindowsErrorText(NamingTheFolder(wide, GetLastError())));
    if (GetFileType(file.Value) != FILE_TYPE_DISK)
        throw EFOpenError(path, "Not a regular file.");
    return file;
}

int64_t SizeOf(const Handle& file, const std::string& path) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Value, &size))
        throw EFOpenError(path, WindowsErrorText(GetLastError()));
    return size.QuadPart;
}

// Reads size bytes into a FileBuffer, growing it as the chunks come.
void ReadAll(const Handle& file, std::vector<uint8_t>& bytes, size_t size, bool yielding = false) {
    TimeSlice slice(1); // a chunk is a step
    while (bytes.size() < size) {
        DWORD got = 0;
        const size_t done = bytes.size(), left = size - done;
        const DWORD want = static_cast<DWORD>(yielding ? std::min(left, detail::YieldingReadChunk)
                                                       : std::min<size_t>(left, 1u << 30));
        bytes.resize(done + want); // within the room reserved: no reallocation
        const bool read = ReadFile(file.Value, bytes.data() + done, want, &got, nullptr) != 0;
        bytes.resize(done + (read ? got : 0));
        if (!read || got == 0)
            throw EReadError();
        if (yielding && bytes.size() < size)
            detail::BetweenChunks(slice);
    }
}

std::string FolderPart(const std::string& path) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            cut = i + 1;
    return path.substr(0, cut);
}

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

// The system's own full name of what a path opens, links followed; empty when it cannot tell.
std::wstring FinalName(const std::wstring& path) {
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring name(LongPathLimit + 1, L'\0');
    const DWORD length = file.Valid()
                             ? GetFinalPathNameByHandleW(file.Value, name.data(), LongPathLimit,
                                                         FILE_NAME_NORMALIZED)
                             : 0;
    name.resize(length > 0 && length <= LongPathLimit ? length : 0);
    return name;
}

// Whether the file a name opens is the one at that very name. Under wine a Unix symbolic link
// shows as a plain file, and deleting it deletes the file it points to; what it opens then has
// another name.
bool OpensItself(const std::wstring& folder, const std::wstring& name) {
    const std::wstring opened = FinalName(folder + name), inFolder = FinalName(folder);
    if (opened.empty() || inFolder.empty())
        return false;
    const std::wstring expected = inFolder + (inFolder.back() == L'\\' ? L"" : L"\\") + name;
    return CompareStringOrdinal(opened.c_str(), static_cast<int>(opened.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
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
    std::vector<uint8_t> back(std::min<size_t>(size, 1u << 20));
    TimeSlice slice(1);
    for (size_t done = 0; done < size;) {
        if (done > 0)
            detail::BetweenChunks(slice);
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

} // namespace

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2); // a folder deeper than MAX_PATH
    }
    return windows::Utf8(buffer);
}

std::string SystemErrorText(int errorNumber) {
    char buffer[256] = {};
    strerror_s(buffer, sizeof buffer, errorNumber);
    return buffer;
}

std::string SystemErrorText(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
        return WindowsErrorText(ERROR_FILE_NOT_FOUND);
    case SystemError::NoSuchFolder:
        return WindowsErrorText(ERROR_PATH_NOT_FOUND);
    case SystemError::AccessDenied:
        return WindowsErrorText(ERROR_ACCESS_DENIED);
    case SystemError::IsAFolder:
        return WindowsErrorText(ERROR_DIRECTORY);
    case SystemError::NameTooLong:
        return WindowsErrorText(ERROR_FILENAME_EXCED_RANGE);
    case SystemError::InUse:
        return WindowsErrorText(ERROR_SHARING_VIOLATION);
    }
    return {};
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    const std::wstring wide = windows::Wide(path);
    std::wstring full(LongPathLimit + 1, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), LongPathLimit, full.data(), nullptr);
    if (length == 0 || length > LongPathLimit)
        return path;
    full.resize(length);
    return windows::Utf8(full);
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsNameTooLong(const std::string& path) {
    const std::wstring wide = LongPath(path);
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    if (GetLastError() == ERROR_FILENAME_EXCED_RANGE || wide.size() > LongPathLimit)
        return true;
    size_t component = 0;
    for (wchar_t c : wide) {
        component = c == L'\\' || c == L'/' ? 0 : component + 1;
        if (component > NameLimit)
            return true;
    }
    return false;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, bool yielding) {
    const Handle file = OpenForReading(path);
    const int64_t size = SizeOf(file, path);
    std::vector<uint8_t> bytes = detail::FileBuffer(path, size);
    ReadAll(file, bytes, static_cast<size_t>(size), yielding);
    return bytes;
}

bool ReadInChunks(const std::string& path, int64_t& size, const ChunkTaker& take) {
    const Handle file = OpenForReading(path);
    size = SizeOf(file, path);
    std::vector<uint8_t> chunk(std::min(static_cast<size_t>(size), detail::YieldingReadChunk));
    TimeSlice slice(1);
    for (int64_t done = 0; done < size;) {
        DWORD got = 0;
        const DWORD want =
            static_cast<DWORD>(std::min(chunk.size(), static_cast<size_t>(size - done)));
        if (!ReadFile(file.Value, chunk.data(), want, &got, nullptr) || got == 0)
            throw EReadError();
        if (!take(done, chunk.data(), got))
            return false;
        done += got;
        if (done < size)
            detail::BetweenChunks(slice);
    }
    return true;
}

namespace {
// A symbolic link or another reparse point stands at the name.
bool IsLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
} // namespace

std::string LinkTarget(const std::string& path) {
    if (!IsLink(path))
        return {};
    Handle file(CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t target[LongPathLimit + 1] = {};
    const DWORD length = file.Valid() ? GetFinalPathNameByHandleW(file.Value, target, LongPathLimit,
                                                                  FILE_NAME_NORMALIZED)
                                      : 0;
    if (length == 0 || length > LongPathLimit)
        return {};
    std::wstring shown(target, length);
    if (shown.rfind(L"\\\\?\\", 0) == 0)
        shown.erase(0, 4);
    return windows::Utf8(shown);
}

void ReadWholeFile(const std::string& path, TMemoryStream& stream, FileIdentity* identity) {
    const Handle file = OpenForReading(path);
    const int64_t size = SizeOf(file, path);
    stream.Clear(); // the old content goes before the new is allocated, never both at once
    std::vector<uint8_t> bytes = detail::FileBuffer(path, size);
    // A close during the read of a large save ends it.
    ReadAll(file, bytes, static_cast<size_t>(size), true);
    stream.Assign(std::move(bytes));
    if (identity != nullptr && IdentityOf(file.Value, *identity))
        identity->Link = IsLink(path);
}

FileIdentity IdentityOfFile(const std::string& path) {
    const std::wstring wide = LongPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw EFCreateError(path, WindowsErrorText(GetLastError()));
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        throw EFCreateError(path, WindowsErrorText(ERROR_DIRECTORY));
    FileIdentity now;
    if (!CurrentIdentity(wide, now))
        throw EFCreateError(path, WindowsErrorText(GetLastError()));
    now.Link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return now;
}

namespace {

// The name of the lock of a folder, from its volume and file number, so that every path to it
// finds the same lock; empty when the system cannot tell.
std::wstring LockName(const std::string& path) {
    std::string folder = FolderPart(path);
    if (folder.empty())
        folder = ".";
    Handle handle(CreateFileW(LongPath(folder).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.Valid() || !GetFileInformationByHandle(handle.Value, &info))
        return {};
    wchar_t name[96];
    swprintf(name, 96, L"Local\\Project1-save-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
             info.nFileIndexHigh, info.nFileIndexLow);
    return name;
}

// The editor's user's login name, else "user".
std::string UserName() {
    wchar_t name[257] = {};
    DWORD length = 257;
    if (GetUserNameW(name, &length) && length > 1)
        return windows::Utf8(std::wstring_view(name, length - 1));
    return "user";
}

// The folder part of a path as a prefix for names in it: the current folder where it has none.
std::wstring FolderPrefix(const std::string& path) {
    const std::string folder = FolderPart(path);
    return LongPath(folder.empty() ? ".\\" : folder);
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

// The folder's lock file, made where nothing stands at its name; never through a link, and never
// one that is not a plain file of one name that this user may write (RefuseLockFile). Invalid
// where the folder takes no new file: the save then fails on its own, naming the save.
HANDLE OpenLockFile(const std::string& path) {
    const std::string lockPath = FolderPart(path) + detail::LockFileName;
    const std::wstring wide = LongPath(lockPath);
    const DWORD access = GENERIC_READ | GENERIC_WRITE,
                share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Made only where nothing stands: a dangling link is there too, and is not followed.
        if (error == ERROR_FILE_NOT_FOUND) {
            file = CreateFileW(wide.c_str(), access, share, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                return file;
            error = GetLastError();
        }
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
            GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
            detail::RefuseLockFile(lockPath);
        return INVALID_HANDLE_VALUE;
    }
    Handle opened(file);
    BY_HANDLE_FILE_INFORMATION info{};
    // Under wine a Linux link shows as a plain file: what it opens has another name.
    if (!GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nNumberOfLinks != 1 ||
        !OpensItself(FolderPrefix(path), windows::Wide(detail::LockFileName)))
        detail::RefuseLockFile(lockPath);
    opened.Value = INVALID_HANDLE_VALUE;
    return file;
}

// The steps of a save in its folder, through the system's long paths; `target` is the file the
// save's path names, links followed.
class WindowsSaveSteps final : public detail::SaveSteps {
  public:
    WindowsSaveSteps(const std::string& path, const std::string& target)
        : SaveSteps(path), Names(target) {}
    ~WindowsSaveSteps() override {
        if (MutexHeld)
            ReleaseMutex(Lock);
        if (Lock != nullptr)
            CloseHandle(Lock);
    }

    HANDLE Lock = nullptr;
    bool MutexHeld = false;
    Handle LockFile{INVALID_HANDLE_VALUE}; // its byte's lock goes with the handle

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
        TimeSlice slice(1);
        for (size_t done = 0; done < size;) {
            const size_t chunk = std::min(size - done, detail::YieldingWriteChunk);
            if (!WriteAll(Out.Value, data + done, chunk))
                return false;
            done += chunk;
            if (done < size)
                detail::BetweenChunks(slice);
        }
        return FlushFileBuffers(Out.Value) != 0;
    }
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
    // Two locks: a mutex named after the folder, which other Windows editors of this login take,
    // and the first byte of the lock file, which every editor takes, the Linux build's too (wine
    // maps it to the same fcntl lock). The system gives up a killed editor's locks, to the next
    // who waits for them.
    const std::wstring name = LockName(target);
    steps->LockFile.Value = OpenLockFile(target);
    WindowsSaveSteps& held = *steps;
    held.Locked = HoldFolder(
        path,
        {[&] {
             if (name.empty())
                 return Hold::Unavailable;
             if (held.Lock == nullptr)
                 held.Lock = CreateMutexW(nullptr, FALSE, name.c_str());
             if (held.Lock == nullptr) // another user's: held by them now
                 return GetLastError() == ERROR_ACCESS_DENIED ? Hold::Busy : Hold::Unavailable;
             const DWORD waited = WaitForSingleObject(held.Lock, 0);
             held.MutexHeld = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
             return held.MutexHeld ? Hold::Taken : Hold::Busy;
         },
         [&] {
             ReleaseMutex(held.Lock);
             held.MutexHeld = false;
         },
         [&] {
             if (!held.LockFile.Valid())
                 return Hold::Unavailable;
             OVERLAPPED first{};
             if (LockFileEx(held.LockFile.Value,
                            LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first))
                 return Hold::Taken;
             return GetLastError() == ERROR_LOCK_VIOLATION ? Hold::Busy : Hold::Unavailable;
         }});
    return steps;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    SaveSession session(path);
    FileIdentity now;
    const bool exists = CurrentIdentity(LongPath(path), now);
    session.Write(data, size, exists ? &now : nullptr);
}

} // namespace platform
