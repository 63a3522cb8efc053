// The file helpers on Windows, where paths are ANSI strings as the rest of the text is.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FilesShared.h"

#include <windows.h>

namespace platform {

namespace {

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

struct Handle {
    HANDLE Value;
    explicit Handle(HANDLE value) : Value(value) {}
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

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFOpenError(path, WindowsErrorText(GetLastError()));
    if (GetFileType(file.Value) != FILE_TYPE_DISK)
        throw EFOpenError(path, "Not a regular file.");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Value, &size))
        throw EFOpenError(path, WindowsErrorText(GetLastError()));
    std::vector<uint8_t> bytes = detail::FileBuffer(path, size.QuadPart);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - done);
        if (!ReadFile(file.Value, bytes.data() + done, want, &got, nullptr) || got == 0)
            throw EReadError();
        done += got;
    }
    return bytes;
}

void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        Handle probe(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid())
            throw EFCreateError(path, WindowsErrorText(GetLastError()));
    }
    const std::string staged = path + ".editor-new";
    {
        Handle out(CreateFileA(staged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.Valid())
            throw EFCreateError(path, WindowsErrorText(GetLastError()));
        if (!WriteAll(out.Value, data, size) || !FlushFileBuffers(out.Value)) {
            CloseHandle(out.Value);
            out.Value = INVALID_HANDLE_VALUE;
            DeleteFileA(staged.c_str());
            throw EWriteError();
        }
    }
    if (exists) {
        const std::string backup = path + ".bak";
        DeleteFileA(backup.c_str());
        if (!CreateHardLinkA(backup.c_str(), path.c_str(), nullptr) &&
            !CopyFileA(path.c_str(), backup.c_str(), FALSE)) {
            DeleteFileA(staged.c_str());
            throw EWriteError();
        }
    }
    if (!MoveFileExA(staged.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileA(staged.c_str());
        throw EFCreateError(path, WindowsErrorText(error));
    }
}

} // namespace platform
