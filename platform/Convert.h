// Decimal numbers to and from text.
#pragma once

#include <string>

namespace platform {

// Decimal conversion: optional blanks and sign, then digits that
// fit a signed 32-bit value ("$" or "0x" for hexadecimal); anything else raises EConvertError.
int StrToInt(const std::string& text);
std::string IntToStr(long long value);

} // namespace platform
