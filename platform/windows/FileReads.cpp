// The file queries and whole-file reads on Windows, and the system's error texts.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Yield.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Wide.h"

#include <algorithm>
#include <cstring>

namespace platform {

using namespace windows;

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the call returns the buffer's size, so only a
        // smaller length means the whole path came. The length leaves out the terminator. With
        // MAX_PATH at 260 the tries are 260, 520, 1040 and so on.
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

// Takes a C runtime errno value, not a GetLastError code; the overload below covers the Win32
// side.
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
    // Reached only by a value outside the cases above, which gives an empty text.
    return {};
}

// Works on the text of the path and the current folder, so the file need not exist. An empty path,
// or one the system cannot resolve, comes back as it was given.
std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    const std::wstring wide = windows::Wide(path);
    std::wstring full(LongPathLimit + 1, L'\0');
    // On success the length excludes the terminator; for a buffer too small it is the size needed,
    // hence the test against the limit as well as zero.
    const DWORD length = GetFullPathNameW(wide.c_str(), LongPathLimit, full.data(), nullptr);
    if (length == 0 || length > LongPathLimit)
        return path;
    full.resize(length);
    return windows::Utf8(full);
}

// The attributes are those of the name itself, so a symbolic link to a file counts as regular even
// when its target is gone.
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
    // The error still belongs to the attribute query above; a system call put between them could
    // overwrite it.
    if (GetLastError() == ERROR_FILENAME_EXCED_RANGE || wide.size() > LongPathLimit)
        return true;
    // Counts UTF-16 units since the last separator: for "ab\c" the count runs 1, 2, 0, 1. One
    // over-long part is enough, however short the whole path is.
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

// Sets size before the first call of take, which gets each piece with its offset. False means that
// take stopped the read; a failed or short file throws instead. An empty file gives true without a
// call of take.
bool ReadInChunks(const std::string& path, int64_t& size, const ChunkTaker& take) {
    const Handle file = OpenForReading(path);
    size = SizeOf(file, path);
    std::vector<uint8_t> chunk(std::min(static_cast<size_t>(size), detail::CompareChunk));
    TimeSlice slice(1);
    for (int64_t done = 0; done < size;) {
        DWORD got = 0;
        const DWORD want =
            static_cast<DWORD>(std::min(chunk.size(), static_cast<size_t>(size - done)));
        // A read may give less than was asked, so the offset moves by got. Zero bytes before size
        // is reached means the file has shrunk, and without the throw the loop would never end.
        if (!ReadFile(file.Value, chunk.data(), want, &got, nullptr) || got == 0)
            throw EReadError();
        if (!take(done, chunk.data(), got))
            return false;
        done += got;
        if (done < size)
            YieldAfterStep(slice);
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
    // Opened without the reparse-point flag, so the handle is the target's, not the link's. Backup
    // semantics let a folder open too; a dangling link fails here and gives an empty text.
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
    // Opening and sizing come before the stream is touched, so a file that cannot be opened leaves
    // the old content in place.
    const Handle file = OpenForReading(path);
    const int64_t size = SizeOf(file, path);
    ReleaseAside(stream); // the old content goes before the new is allocated, never both at once
    std::vector<uint8_t> bytes = detail::FileBuffer(path, size);
    // A close during the read of a large save ends it.
    ReadAll(file, bytes, static_cast<size_t>(size), true);
    stream.Assign(std::move(bytes));
    // Taken from the handle that was read, so it describes these bytes even if the name has since
    // come to mean another file. The handle stands for a link's target, so the link is looked up
    // by path.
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
    // Uses the attributes queried by name, which are the link's own.
    now.Link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return now;
}

} // namespace platform
