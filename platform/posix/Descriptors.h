// What the POSIX file code shares: descriptors closed on every way out, and the reads, names
// and folders that both the file reads and the save's steps use.
#pragma once

#include "platform/Files.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::posix {

// Closes a descriptor on every way out.
struct FileHandle {
    int Fd = -1;
    explicit FileHandle(int fd) : Fd(fd) {}
    FileHandle(FileHandle&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();
};

// False when not all could be written.
bool WriteAll(int fd, const uint8_t* data, size_t size);
FileIdentity IdentityOf(const struct stat& info);
// Opens a regular file for reading; a FIFO cannot stall the open, and anything else is refused
// with EFOpenError.
FileHandle OpenForReading(const std::string& path, struct stat& info);
// Reads size bytes into a FileBuffer, growing it as the chunks come; with yielding, a chunk at a
// time with a yield between them. Raises EReadError where the file ends early.
void ReadAll(int fd, std::vector<uint8_t>& bytes, size_t size, bool yielding = false);

std::string ParentFolder(const std::string& path);
std::string NameOf(const std::string& path);
std::string InFolder(const std::string& folder, const std::string& name);
// The file a save path finally names, links followed; the path itself when it names nothing.
std::string ResolveLinks(const std::string& path);
// A symbolic link stands at the name.
bool IsLink(const std::string& path);

// The folder of a save, for work relative to it, so that no name passes PATH_MAX: opened one
// component at a time where its own path is that long.
int OpenFolder(const std::string& folder);
// The longest name the folder's file system takes.
size_t NameLimit(int folder);

} // namespace platform::posix
