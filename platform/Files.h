// The files the editor reads and saves: queries, whole-file reads, and a save that loses nothing.
#pragma once

#include "platform/MemoryStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Full path of the running executable (the file system's own string).
std::string ExecutablePath();

// The path from the root, as the system would take it here: a relative one after the current
// folder, with "." and ".." taken out; others as they are.
std::string AbsolutePath(const std::string& path);

// True only for a regular file (after following links); folders, FIFOs and devices are not.
bool IsRegularFile(const std::string& path);
// True when path names a folder, or a link to one.
bool IsFolder(const std::string& path);
// True when the path is longer than the system takes, so that it can name no file at all.
bool IsNameTooLong(const std::string& path);

// Which file was read and its state then: device and inode (or volume and file index), size,
// modification time and change time. Equal identities mean the same file, unchanged as far as
// the system tells: a program can put the modification time back after a write, but not the
// change time, which the system sets at every write and every change of the times.
struct FileIdentity {
    uint64_t Device = 0;
    uint64_t File = 0;
    int64_t Size = -1;
    int64_t Modified = 0;
    int64_t Changed = 0;
    bool Link = false; // the name was a symbolic link to the file
    bool operator==(const FileIdentity&) const = default;
};

// Where path points when it is a symbolic link (as the link holds it); empty when it is none.
std::string LinkTarget(const std::string& path);

// Reads a whole regular file, opened read-only. Raises EFOpenError when it cannot be opened
// (or is not a regular file, or is 2 GiB or larger), EOutOfMemory when it cannot be held,
// EReadError when it cannot be read to its end.
// With yielding, it reads a megabyte at a time and yields after each: a large data file read
// at once holds the window unpainted for tens of milliseconds.
std::vector<uint8_t> ReadWholeFile(const std::string& path, bool yielding = false);
// The same into stream, replacing its content, and the identity of the file read, yielding
// between megabytes. The old content is released once the file is open and before the new is
// allocated, so that two large saves never need memory at once; a file that cannot be opened
// leaves the stream as it was.
void ReadWholeFile(const std::string& path, TMemoryStream& stream, FileIdentity* identity);

// Reads a regular file a chunk at a time into one buffer of a chunk, yielding between chunks, and
// gives each chunk to `take` with its offset; stops at the first that take refuses. `size` is
// the file's size, set before the first chunk. True when every chunk was taken. Raises as
// ReadWholeFile does. For a look at a whole large file with no second copy of it in memory.
using ChunkTaker = std::function<bool(int64_t offset, const uint8_t* data, size_t length)>;
bool ReadInChunks(const std::string& path, int64_t& size, const ChunkTaker& take);

// The identity of the file at path now, the link flag included. Raises EFCreateError when it names
// no regular file, since nothing could be saved there in its place.
FileIdentity IdentityOfFile(const std::string& path);

// Replaces the file at path with data so that the file on disk is always either the old
// content or the complete new one: the data go to a new file in the same folder, are flushed,
// and the new file is renamed over the old. The old file is kept beside it as its name + ".bak"
// (the name cut, never inside a character, where the folder takes no name that long), which
// replaces the previous backup only once the new file is complete. A link is followed, and the
// file it names is replaced. Raises EFCreateError when the file, its folder or the backup cannot
// be written, EWriteError when writing fails; either way the old file and the older backup stay
// as they were and no temporary file is left behind.
void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size);

namespace detail {
class SaveSteps;
}

// One save of a file, from before its question to its end. Among editors one save at a time is
// written in a folder: the folder is held while the session lives, and a second session waits
// for it a moment, with yields, then refuses. Leftovers of killed saves are removed only while
// it is held, so that no live save loses its files.
class SaveSession {
  public:
    // Raises EFCreateError naming path when its folder cannot be opened, or when another editor
    // keeps it past the moment; naming the folder's lock file where something else stands at its
    // name (a link, a folder, a file this user may not write), which is never followed.
    explicit SaveSession(const std::string& path);
    ~SaveSession();
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // WriteWholeFile under the session. `expected`: the state of the file that the caller
    // decided on; where the file differs from it right before its backup or right before the
    // replace, the save ends with the file as it is, raising EFCreateError. Gives the backup's
    // path where it is not the file's name + ".bak" (a file this user may not replace stands
    // there: another user's in a folder where only a file's owner may replace it, or one marked
    // read-only on Windows), else nothing.
    std::string Write(const uint8_t* data, size_t size, const FileIdentity* expected);

    // Write in two calls, with the caller's own work between them while the disk takes the new
    // file: Stage writes it under no name the folder shows (on Windows a staging name) and
    // begins its flush and its read-back, each on a thread; Commit waits for them and makes it
    // the save. Either raises Write's errors. The data stay as they are until Commit has
    // returned. A session ended before Commit, or whose Stage or Commit failed, leaves the
    // folder as it was, the cleanup of leftovers aside.
    void Stage(const uint8_t* data, size_t size, const FileIdentity* expected);
    std::string Commit();

  private:
    struct Staging;
    std::unique_ptr<detail::SaveSteps> Steps;
    std::unique_ptr<Staging> Staged; // from Stage to Commit
};

inline constexpr int64_t MaxFileSize = 0x7FFFFFFF; // sizes are signed 32-bit

} // namespace platform
