// The locks that keep the editors of a folder to one save at a time, on Windows.
#pragma once

#include "platform/windows/Handles.h"

#include <string>

namespace platform::windows {

// Both locks of a save's folder, held while it lives: a mutex named after the folder, which other
// Windows editors of this login take, and the first byte of the lock file, which every editor
// takes, the Linux build's too (wine maps it to the same fcntl lock). The system gives up a killed
// editor's locks, to the next who waits for them.
class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();
    // Takes both as detail::HoldFolder does, for the save at path whose file is target; true when
    // the byte is held. Raises EFCreateError naming the lock file where something other than a
    // plain lock file stands at its name.
    bool Hold(const std::string& path, const std::string& target);

  private:
    HANDLE Mutex = nullptr;
    bool MutexHeld = false;
    Handle LockFile{INVALID_HANDLE_VALUE}; // its byte's lock goes with the handle
};

} // namespace platform::windows
