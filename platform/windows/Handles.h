// What the Windows file code shares: handles closed on every way out, the system's long paths,
// and the reads and names that both the file reads and the save's steps use. Paths come as
// UTF-8, as on every system, and reach the system as UTF-16 through the wide functions, so that
// any name the file system takes can be opened.
#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::windows {

inline constexpr size_t NameLimit = 255;
inline constexpr size_t LongPathLimit = 32767;

// The system's form of a path. One of MAX_PATH or more goes with the "\\?\" prefix, which lifts
// the limit but takes only backslashes.
std::wstring LongPath(const std::string& path);
std::string WindowsErrorText(DWORD error);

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

bool WriteAll(HANDLE file, const uint8_t* data, size_t size);
// False when the system cannot tell.
bool IdentityOf(HANDLE file, FileIdentity& identity);
// Opened for its attributes alone, so that a game holding it open does not stop the look.
bool CurrentIdentity(const std::wstring& path, FileIdentity& identity);
// The system refuses a folder where a file is wanted as "access denied": say what it is instead.
DWORD NamingTheFolder(const std::wstring& path, DWORD error);
// Opened for reading; others may read it meanwhile but not write it.
Handle OpenForReading(const std::string& path);
int64_t SizeOf(const Handle& file, const std::string& path);
// Reads size bytes into a FileBuffer, growing it as the chunks come; with yielding, a chunk at a
// time with a yield between them.
void ReadAll(const Handle& file, std::vector<uint8_t>& bytes, size_t size, bool yielding = false);
// The folder part of a path, with its last separator.
std::string FolderPart(const std::string& path);

// The system's own full name of what a path opens, links followed; empty when it cannot tell.
std::wstring FinalName(const std::wstring& path);
// Whether the file a name opens is the one at that very name. Under wine a Unix symbolic link
// shows as a plain file, and deleting it deletes the file it points to; what it opens then has
// another name.
bool OpensItself(const std::wstring& folder, const std::wstring& name);
// The folder part of a path as a prefix for names in it: the current folder where it has none.
std::wstring FolderPrefix(const std::string& path);

} // namespace platform::windows
