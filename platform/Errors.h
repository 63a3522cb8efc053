// The platform's exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The platform's exception family: every failure the program reports is one of these, each
// with its fixed message text (UTF-8).
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EStreamError : public Exception {
    using Exception::Exception;
};
class EReadError : public EStreamError {
  public:
    EReadError() : EStreamError("Stream read error") {}
};
class EWriteError : public EStreamError {
  public:
    EWriteError() : EStreamError("Stream write error") {}
};
class EFOpenError : public EStreamError {
  public:
    EFOpenError(const std::string& path, const std::string& systemText);
};
class EFCreateError : public EStreamError {
  public:
    EFCreateError(const std::string& path, const std::string& systemText);
};
class EOutOfMemory : public Exception {
  public:
    EOutOfMemory() : Exception("Out of memory while expanding memory stream") {}
};
class EListError : public Exception {
  public:
    explicit EListError(long long index);
};
class EConvertError : public Exception {
  public:
    explicit EConvertError(const std::string& text);
};

// The operating system's text for an errno value (in each system's half).
std::string SystemErrorText(int errorNumber);

// Failures whose system text the file helpers put in their messages, named for every system.
enum class SystemError { NoSuchFile, NoSuchFolder, AccessDenied, IsAFolder, NameTooLong, InUse };
// The text the file helpers give for it on this system.
std::string SystemErrorText(SystemError error);

} // namespace platform
