// The locks that keep the editors of a folder to one save at a time, on POSIX systems.
#pragma once

#include "platform/posix/Descriptors.h"

#include <string>

namespace platform::posix {

// Both locks of a save's folder, held while it lives: the folder's own (flock), which other Linux
// editors take, and the first byte of its lock file (fcntl), which the Windows build under wine
// takes too. Both go with their descriptors, so that a killed editor's go with its process.
class FolderLock {
  public:
    // Takes both as detail::HoldFolder does, for the save at path in the open folder; true when
    // the byte is held. Raises EFCreateError naming the lock file where something other than a
    // plain lock file stands at its name.
    bool Hold(const std::string& path, int folder, const std::string& folderPath);

  private:
    FileHandle LockFile{-1};
};

} // namespace platform::posix
