// The POSIX file code's shared pieces: descriptors, reads, names and folders.
#include "platform/posix/Descriptors.h"

#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Yield.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::posix {

// The ground under the POSIX file reads: an owner for descriptors, loops that complete partial
// reads and writes, and helpers for paths and folders. A FileHandle is the sole owner of its
// descriptor, with -1 for none, so a move leaves the source empty. OpenForReading fills in the
// stat from which a caller takes the size, and ReadAll then reads until that many bytes are in.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (Fd >= 0)
            ::close(Fd);
        Fd = std::exchange(other.Fd, -1);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (Fd >= 0)
        ::close(Fd);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take less than it was given; the loop goes on behind what was taken.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

FileIdentity IdentityOf(const struct stat& info) {
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

FileHandle OpenForReading(const std::string& path, struct stat& info) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Fd < 0)
        throw EFOpenError(path, SystemErrorText(errno));
    // Asked of the descriptor, not the path, so that kind and size belong to the file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(file.Fd, &info) != 0)
        throw EFOpenError(path, SystemErrorText(errno));
    // A folder can be opened with O_RDONLY, so it has to be refused here.
    if (S_ISDIR(info.st_mode))
        throw EFOpenError(path, SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw EFOpenError(path, "Not a regular file.");
    return file;
}

namespace {

// Maps the pages of the room reserved for [at, at + size) in one call where the system can (Linux
// 5.14 on): a read into new memory otherwise takes a fault a page, which under a hypervisor
// costs as much as the copy. Elsewhere the faults come as before.
void MapInAdvance(const uint8_t* at, size_t size) {
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1),
                    end = (reinterpret_cast<uintptr_t>(at) + size) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

} // namespace

void ReadAll(int fd, std::vector<uint8_t>& bytes, size_t size, bool yielding) {
    TimeSlice slice(1); // a chunk is a step
    while (bytes.size() < size) {
        const size_t done = bytes.size();
        const size_t want =
            yielding ? std::min(size - done, detail::YieldingReadChunk) : size - done;
        MapInAdvance(bytes.data() + done, want);
        bytes.resize(done + want); // within the room reserved: no reallocation
        const ssize_t got = ::read(fd, bytes.data() + done, want);
        bytes.resize(done + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError();
        if (yielding && bytes.size() < size)
            YieldAfterStep(slice);
    }
}

std::string ParentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For "/save" the part before the slash is empty, so the root is named outright.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int OpenFolder(const std::string& folder) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (folder.size() < PATH_MAX)
        return ::open(folder.c_str(), flags);
    int at = ::open(folder[0] == '/' ? "/" : ".", flags);
    for (size_t start = folder[0] == '/' ? 1 : 0; at >= 0 && start < folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        // Skips the empty components of "a//b" or a trailing slash.
        if (end > start) {
            const int next = ::openat(at, folder.substr(start, end - start).c_str(), flags);
            ::close(at);
            // If openat failed, at is now -1, which ends the loop and is the result; the parent is
            // closed either way.
            at = next;
        }
        start = end + 1;
    }
    return at;
}

size_t NameLimit(int folder) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    // -1 stands for no limit as well as for an error; both fall back to 255.
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

} // namespace platform::posix
