#include "platform/Errors.h"

#include <cstring>

namespace platform {

EFOpenError::EFOpenError(const std::string& path, const std::string& systemText)
    : EStreamError("Cannot open file \"" + path + "\". " + systemText) {}

EFCreateError::EFCreateError(const std::string& path, const std::string& systemText)
    : EStreamError("Cannot create file \"" + path + "\". " + systemText) {}

EListError::EListError(long long index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

EConvertError::EConvertError(const std::string& text)
    : Exception("'" + text + "' is not a valid integer value") {}

std::string SystemErrorText(int errorNumber) {
    char buffer[256] = {};
#if defined(_WIN32)
    strerror_s(buffer, sizeof buffer, errorNumber);
    return buffer;
#else
    // GNU strerror_r may return a static string instead of filling the buffer.
    auto result = strerror_r(errorNumber, buffer, sizeof buffer);
    if constexpr (std::is_same_v<decltype(result), char*>)
        return result;
    else
        return buffer;
#endif
}

} // namespace platform
