// The file helpers on Windows, where paths are ANSI strings as the rest of the text is.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FilesShared.h"
#include "platform/Yield.h"

#include <algorithm>

#include <windows.h>

namespace platform {

namespace {

// The system allocates the buffer, so it is released with LocalFree. If there is no message for
// the code, the buffer stays null and the text becomes, for example, "Error 1234". The line break
// that system messages end with is trimmed.
std::string WindowsErrorText(DWORD error) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? std::string(buffer, length) : "Error " + std::to_string(error);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Owns a file handle and closes it once. A move leaves INVALID_HANDLE_VALUE in the source, so its
// destructor does nothing; copying is disabled because two owners would close the same handle. The
// empty value is the one CreateFileA returns on failure, not null.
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

// WriteFile takes a 32-bit count, so the data goes out in pieces of at most 1 GiB: 2.5 GiB takes
// pieces of 1, 1 and 0.5 if each is written in full. After a partial write the loop continues from
// where it stopped. Success with zero bytes counts as failure, since the loop would otherwise
// never end.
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

// Volume and file index tell which file it is; size and last write time tell whether it has
// changed since. The high half is widened before the shift, as shifting a 32-bit value by 32 is
// undefined: high 1 and low 2 give 4294967298.
FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    const auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
    return {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
            static_cast<int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
            static_cast<int64_t>(
                join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}

// Opened for reading; others may read it meanwhile but not write it.
Handle OpenForReading(const std::string& path) {
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFOpenError(path, WindowsErrorText(GetLastError()));
    // Opening can also succeed for a device or a pipe, which has no file size to read by.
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

// The size of bytes decides how much is read, so the caller sets it beforehand. A file that ends
// early throws instead of leaving an unfilled tail. With yielding, the chunks are smaller and the
// message loop gets a turn after each one.
void ReadAll(const Handle& file, std::vector<uint8_t>& bytes, bool yielding = false) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const size_t left = bytes.size() - done;
        const DWORD want = static_cast<DWORD>(yielding ? std::min(left, detail::YieldingReadChunk)
                                                       : std::min<size_t>(left, 1u << 30));
        if (!ReadFile(file.Value, bytes.data() + done, want, &got, nullptr) || got == 0)
            throw EReadError();
        done += got;
        if (yielding)
            YieldToMessageLoop();
    }
}

// Gives everything up to and including the last separator: "C:\data\a.txt" gives "C:\data\", and
// "a.txt" gives an empty string. Double-byte characters are stepped over whole, because in code
// pages such as 936 the second byte can equal a backslash and would cut the name in the middle of
// a character.
std::string FolderOf(const std::string& path) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); i += IsDBCSLeadByte(static_cast<BYTE>(path[i])) ? 2 : 1)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            cut = i + 1;
    return path.substr(0, cut);
}

constexpr size_t NameLimit = 255;

// The names a save uses besides its own, each within the name limit.
struct SaveNames {
    // Staged receives the new content and BackupStaged the old file before it becomes Backup. They
    // share the target's folder, so the final moves are renames rather than copies between
    // volumes.
    std::string Staged, BackupStaged, Backup;
    explicit SaveNames(const std::string& path) {
        const std::string folder = FolderOf(path), name = path.substr(folder.size());
        Staged = folder + detail::NameWithSuffix(name, ".editor-new", NameLimit);
        BackupStaged = folder + detail::NameWithSuffix(name, ".editor-bak", NameLimit);
        Backup = folder + detail::NameWithSuffix(name, ".bak", NameLimit);
    }
};

} // namespace

std::string ExecutablePath() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// An existing path is never too long. For a missing one the error decides, and "path not found"
// counts only from MAX_PATH bytes on, since for a shorter path it simply means that a folder is
// missing.
bool IsNameTooLong(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILENAME_EXCED_RANGE ||
           (path.size() >= MAX_PATH && error == ERROR_PATH_NOT_FOUND);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, bool yielding) {
    const Handle file = OpenForReading(path);
    std::vector<uint8_t> bytes = detail::FileBuffer(path, SizeOf(file, path));
    ReadAll(file, bytes, yielding);
    return bytes;
}

// Opening and measuring come before Clear, so a file that cannot be opened leaves the stream's
// content alone; a failure while reading does not. The identity is taken from the handle still
// open, so it describes the very file that was read, and it stays untouched if the query fails.
void ReadWholeFile(const std::string& path, TMemoryStream& stream, FileIdentity* identity) {
    const Handle file = OpenForReading(path);
    const int64_t size = SizeOf(file, path);
    stream.Clear(); // the old content goes before the new is allocated, never both at once
    std::vector<uint8_t> bytes = detail::FileBuffer(path, size);
    ReadAll(file, bytes);
    stream.Assign(std::move(bytes));
    BY_HANDLE_FILE_INFORMATION info{};
    if (identity != nullptr && GetFileInformationByHandle(file.Value, &info))
        *identity = IdentityOf(info);
}

// A missing path, a folder or a device throws; false is kept for a file that exists but differs
// from the loaded one.
bool IsSameUnchangedFile(const std::string& path, const FileIdentity& loaded) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw EFCreateError(path, WindowsErrorText(GetLastError()));
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        throw EFCreateError(path, WindowsErrorText(ERROR_DIRECTORY));
    // Opened for its attributes alone, so that a game holding it open does not stop the check.
    Handle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Value, &info))
        throw EFCreateError(path, WindowsErrorText(GetLastError()));
    return IdentityOf(info) == loaded;
}

std::string BackupPath(const std::string& path) {
    return SaveNames(path).Backup;
}

// The new content is written in full under another name, the old file is kept as the backup, and
// only then does the new one take over the path. Until that last move the path still leads to the
// old content, so a failure at an earlier step leaves it in place.
void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        // Finds out before anything is staged whether the file can be written at all, for example
        // when it is read-only; opening it this way changes nothing. The handle closes at the end
        // of the block, as it does not share deletion and would block the later move.
        Handle probe(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid())
            throw EFCreateError(path, WindowsErrorText(GetLastError()));
    }
    const SaveNames names(path);
    const std::string& staged = names.Staged;
    {
        Handle out(CreateFileA(staged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.Valid())
            throw EFCreateError(path, WindowsErrorText(GetLastError()));
        // Flushed so that the data has reached the disk before the file gets its final name.
        if (!WriteAll(out.Value, data, size) || !FlushFileBuffers(out.Value)) {
            // The file was opened without sharing, so it must be closed before it can be deleted.
            // The invalid value then keeps the destructor from closing the handle a second time.
            CloseHandle(out.Value);
            out.Value = INVALID_HANDLE_VALUE;
            DeleteFileA(staged.c_str());
            throw EWriteError();
        }
    }
    if (exists) {
        // The backup is replaced in one move once the new file is complete, so that a failure
        // leaves the older backup as it was.
        DeleteFileA(names.BackupStaged.c_str());
        // A hard link makes the backup without copying, and a copy is made where the link fails.
        // The link names the same file as path, which works because the new content is moved into
        // place and not written over the old; writing into path directly would change the backup
        // too.
        if ((!CreateHardLinkA(names.BackupStaged.c_str(), path.c_str(), nullptr) &&
             !CopyFileA(path.c_str(), names.BackupStaged.c_str(), FALSE)) ||
            !MoveFileExA(names.BackupStaged.c_str(), names.Backup.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            // Saved first, since the deletions may replace the thread's last error.
            const DWORD error = GetLastError();
            DeleteFileA(names.BackupStaged.c_str());
            DeleteFileA(staged.c_str());
            throw EFCreateError(names.Backup, WindowsErrorText(error));
        }
    }
    // If this move fails, the old file is still at path and the backup already holds the same
    // content.
    if (!MoveFileExA(staged.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileA(staged.c_str());
        throw EFCreateError(path, WindowsErrorText(error));
    }
}

} // namespace platform
