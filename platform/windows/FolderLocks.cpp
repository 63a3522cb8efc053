// The folder's locks on Windows: the mutex of the folder, and the lock file, taken only as a plain
// file of its own.
#include "platform/windows/FolderLocks.h"

#include "platform/FolderHold.h"
#include "platform/windows/Wide.h"

#include <cwchar>

namespace platform::windows {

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

} // namespace

FolderLock::~FolderLock() {
    if (MutexHeld)
        ReleaseMutex(Mutex);
    if (Mutex != nullptr)
        CloseHandle(Mutex);
}

bool FolderLock::Hold(const std::string& path, const std::string& target) {
    const std::wstring name = LockName(target);
    LockFile.Value = OpenLockFile(target);
    return detail::HoldFolder(
        path,
        {[&] {
             if (name.empty())
                 return detail::Hold::Unavailable;
             if (Mutex == nullptr)
                 Mutex = CreateMutexW(nullptr, FALSE, name.c_str());
             if (Mutex == nullptr) // another user's: held by them now
                 return GetLastError() == ERROR_ACCESS_DENIED ? detail::Hold::Busy
                                                              : detail::Hold::Unavailable;
             const DWORD waited = WaitForSingleObject(Mutex, 0);
             MutexHeld = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
             return MutexHeld ? detail::Hold::Taken : detail::Hold::Busy;
         },
         [&] {
             ReleaseMutex(Mutex);
             MutexHeld = false;
         },
         [&] {
             if (!LockFile.Valid())
                 return detail::Hold::Unavailable;
             OVERLAPPED first{};
             if (LockFileEx(LockFile.Value, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                            1, 0, &first))
                 return detail::Hold::Taken;
             return GetLastError() == ERROR_LOCK_VIOLATION ? detail::Hold::Busy
                                                           : detail::Hold::Unavailable;
         }});
}

} // namespace platform::windows
