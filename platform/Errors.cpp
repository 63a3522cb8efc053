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

std::string WithFullStop(const std::string& message) {
    // Bytes of a multi-byte character are all above ".", as the character itself is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string DefaultApplicationTitle(const std::string& executablePath) {
    std::string name = executablePath.substr(executablePath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

} // namespace platform
