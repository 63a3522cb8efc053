// The platform's exceptions and their messages.
#include "platform/Errors.h"

namespace platform {

// The system's text follows the full stop unchanged, so it brings its own punctuation.
EFOpenError::EFOpenError(const std::string& path, const std::string& systemText)
    : EStreamError("Cannot open file \"" + path + "\". " + systemText) {}

EFCreateError::EFCreateError(const std::string& path, const std::string& systemText)
    : EStreamError("Cannot create file \"" + path + "\". " + systemText) {}

EListError::EListError(long long index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

// The text is quoted as passed in; StrToInt hands over its whole input, so " 12x" keeps its blank
// between the quotes.
EConvertError::EConvertError(const std::string& text)
    : Exception("'" + text + "' is not a valid integer value") {}

} // namespace platform
