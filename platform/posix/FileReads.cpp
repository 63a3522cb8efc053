// The file queries and whole-file reads on POSIX systems, and the system's error texts.
#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FileBuffers.h"
#include "platform/Yield.h"
#include "platform/posix/Descriptors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace platform {

using posix::FileHandle;
using posix::IdentityOf;
using posix::IsLink;
using posix::OpenForReading;
using posix::ReadAll;

// Answers questions about paths, reads regular files whole or in chunks, and turns error numbers
// into the texts that the exceptions carry. The reads take one course: OpenForReading opens and
// checks the file, the size found there fixes how much is read, and a file that ends sooner raises
// EReadError. What is appended during a read is left out. The yes-or-no queries follow links and
// answer false on failure, while IdentityOfFile raises.
std::string SystemErrorText(int errorNumber) {
    char buffer[256] = {};
    // GNU strerror_r may return a static string instead of filling the buffer.
    auto result = strerror_r(errorNumber, buffer, sizeof buffer);
    if constexpr (std::is_same_v<decltype(result), char*>)
        return result;
    else
        return buffer;
}

std::string SystemErrorText(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
    case SystemError::NoSuchFolder:
        return SystemErrorText(ENOENT);
    case SystemError::AccessDenied:
        return SystemErrorText(EACCES);
    case SystemError::IsAFolder:
        return SystemErrorText(EISDIR);
    case SystemError::NameTooLong:
        return SystemErrorText(ENAMETOOLONG);
    case SystemError::InUse:
        return SystemErrorText(ETXTBSY);
    }
    return {};
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr)
        return path;
    // Cut at getcwd's terminator; the rest of the PATH_MAX buffer would otherwise end up inside
    // the joined path.
    folder.resize(std::strlen(folder.c_str()));
    // The current folder is the physical one, so that ".." after it names its parent.
    return (std::filesystem::path(folder) / path).lexically_normal().string();
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsNameTooLong(const std::string& path) {
    struct stat info {};
    // errno means something only after a failure, so the result of stat is tested first.
    return ::stat(path.c_str(), &info) != 0 && errno == ENAMETOOLONG;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, bool yielding) {
    struct stat info {};
    FileHandle file = OpenForReading(path, info);
    std::vector<uint8_t> bytes = detail::FileBuffer(path, info.st_size);
    ReadAll(file.Fd, bytes, static_cast<size_t>(info.st_size), yielding);
    return bytes;
}

bool ReadInChunks(const std::string& path, int64_t& size, const ChunkTaker& take) {
    struct stat info {};
    FileHandle file = OpenForReading(path, info);
    size = info.st_size;
    std::vector<uint8_t> chunk(std::min(static_cast<size_t>(size), detail::CompareChunk));
    TimeSlice slice(1);
    for (int64_t done = 0; done < size;) {
        const size_t want = std::min(chunk.size(), static_cast<size_t>(size - done));
        const ssize_t got = ::read(file.Fd, chunk.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError();
        if (!take(done, chunk.data(), static_cast<size_t>(got)))
            return false;
        done += got;
        if (done < size)
            YieldAfterStep(slice);
    }
    return true;
}

void ReadWholeFile(const std::string& path, TMemoryStream& stream, FileIdentity* identity) {
    struct stat info {};
    // Opened before the stream is touched, so that a file that is refused leaves the old content
    // in place.
    FileHandle file = OpenForReading(path, info);
    ReleaseAside(stream); // the old content goes before the new is allocated, never both at once
    std::vector<uint8_t> bytes = detail::FileBuffer(path, info.st_size);
    // A close during the read of a large save ends it.
    ReadAll(file.Fd, bytes, static_cast<size_t>(info.st_size), true);
    stream.Assign(std::move(bytes));
    // info dates from before the read, so a change made during the read is not recorded as the
    // loaded state.
    if (identity != nullptr) {
        *identity = IdentityOf(info);
        // The descriptor is that of the file behind a link, so the link itself has to be looked up
        // by path.
        identity->Link = IsLink(path);
    }
}

std::string LinkTarget(const std::string& path) {
    if (!IsLink(path))
        return {};
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    // Trims the buffer to the target's length; a failed readlink gives an empty text, the same
    // answer as for no link.
    target.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return target;
}

FileIdentity IdentityOfFile(const std::string& path) {
    struct stat info {};
    // stat follows links: the identity is that of the file at the end, and only Link tells that
    // the name was a link.
    if (::stat(path.c_str(), &info) != 0)
        throw EFCreateError(path, SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw EFCreateError(path, S_ISDIR(info.st_mode) ? SystemErrorText(EISDIR)
                                                        : "Not a regular file.");
    FileIdentity now = IdentityOf(info);
    now.Link = IsLink(path);
    return now;
}

} // namespace platform
