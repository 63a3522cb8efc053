// The Windows file code's shared pieces: handles, long paths, reads and names.
#include "platform/windows/Handles.h"

#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Yield.h"
#include "platform/windows/Wide.h"

#include <algorithm>

namespace platform::windows {

std::wstring LongPath(const std::string& path) {
    std::wstring wide = windows::Wide(path);
    // MAX_PATH (260) counts the closing null, so 259 units go through as they came, slashes
    // included, and 260 need the prefix.
    if (wide.size() < MAX_PATH)
        return wide;
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    // A network path takes another prefix: \\server\share\f becomes \\?\UNC\server\share\f, its
    // own two backslashes dropped. A relative or already prefixed path gets none.
    if (wide.size() > 2 && wide[1] == L':')
        return L"\\\\?\\" + wide;
    if (wide.rfind(L"\\\\", 0) == 0 && wide.rfind(L"\\\\?\\", 0) != 0)
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

std::string WindowsErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, hence the LocalFree below. Inserts are ignored because no
    // arguments are passed for a message's %1. On failure the length is 0 and the number stands in
    // for the text.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? windows::Utf8(std::wstring_view(buffer, length))
                                  : "Error " + std::to_string(error);
    LocalFree(buffer);
    // System messages end in a line break, which would split the sentence they are put into.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        // WriteFile counts in a DWORD, so a larger size goes in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls or more.
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        // A write that succeeds with nothing written would otherwise loop for ever.
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool IdentityOf(HANDLE file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    // Two queries, since the first has no change time. If either fails, identity keeps what it
    // held.
    if (!GetFileInformationByHandle(file, &info) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
        return false;
    // Widened before the shift, or the high half would be lost: high 1 and low 2 give 4294967298.
    const auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
    identity = {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                static_cast<int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
                static_cast<int64_t>(
                    join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
                times.ChangeTime.QuadPart};
    return true;
}

bool CurrentIdentity(const std::wstring& path, FileIdentity& identity) {
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && IdentityOf(file.Value, identity);
}

DWORD NamingTheFolder(const std::wstring& path, DWORD error) {
    // This call may overwrite the thread's last error, so the caller's code comes in by value.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    return error;
}

Handle OpenForReading(const std::string& path) {
    const std::wstring wide = LongPath(path);
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFOpenError(path, WindowsErrorText(NamingTheFolder(wide, GetLastError())));
    // Devices and pipes open too, but have no fixed size to read up to. The throw closes the
    // handle.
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

void ReadAll(const Handle& file, std::vector<uint8_t>& bytes, size_t size, bool yielding) {
    TimeSlice slice(1); // a chunk is a step
    while (bytes.size() < size) {
        DWORD got = 0;
        const size_t done = bytes.size(), left = size - done;
        const DWORD want = static_cast<DWORD>(yielding ? std::min(left, detail::YieldingReadChunk)
                                                       : std::min<size_t>(left, 1u << 30));
        bytes.resize(done + want); // within the room reserved: no reallocation
        const bool read = ReadFile(file.Value, bytes.data() + done, want, &got, nullptr) != 0;
        // Cut back to what came, so that bytes.size() is the count read so far: with 4 of 10 held
        // and 3 got, it is 7 and the next round wants 3.
        bytes.resize(done + (read ? got : 0));
        // Zero bytes means the file ended before size, which counts as a failure, not a short
        // result.
        if (!read || got == 0)
            throw EReadError();
        if (yielding && bytes.size() < size)
            YieldAfterStep(slice);
    }
}

std::string FolderPart(const std::string& path) {
    size_t cut = 0;
    // Bytes can be compared singly, as UTF-8 never uses these values inside a longer character.
    // "C:\a/b.txt" gives "C:\a/", "C:b.txt" gives "C:", and "b.txt" gives an empty string.
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            cut = i + 1;
    return path.substr(0, cut);
}

std::wstring FinalName(const std::wstring& path) {
    // Without backup semantics a folder cannot be opened, and OpensItself asks for the folder's
    // name too.
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring name(LongPathLimit + 1, L'\0');
    const DWORD length = file.Valid()
                             ? GetFinalPathNameByHandleW(file.Value, name.data(), LongPathLimit,
                                                         FILE_NAME_NORMALIZED)
                             : 0;
    // For a buffer too small the call returns the size it needs, above the limit, and that gives
    // an empty name as well.
    name.resize(length > 0 && length <= LongPathLimit ? length : 0);
    return name;
}

bool OpensItself(const std::wstring& folder, const std::wstring& name) {
    // Links within the folder's path are followed on both sides, so only one at the name itself
    // makes them differ.
    const std::wstring opened = FinalName(folder + name), inFolder = FinalName(folder);
    if (opened.empty() || inFolder.empty())
        return false;
    // A drive's root already ends in a backslash; other folders need one added.
    const std::wstring expected = inFolder + (inFolder.back() == L'\\' ? L"" : L"\\") + name;
    // TRUE ignores case, so "Save.mod" on disk still matches "save.mod".
    return CompareStringOrdinal(opened.c_str(), static_cast<int>(opened.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FolderPrefix(const std::string& path) {
    const std::string folder = FolderPart(path);
    return LongPath(folder.empty() ? ".\\" : folder);
}

} // namespace platform::windows
