// Decimal numbers to and from text, with the platform's error texts.
#include "platform/Convert.h"

#include "platform/Errors.h"

#include <cstdint>

namespace platform {

// Takes blanks, sign and base prefix in that order, so "-$10" gives -16, while a blank after the
// sign or after the digits is refused.
int StrToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digit is left to read: "", "-", "$" and "0x" all end here.
    if (i == text.size())
        throw EConvertError(text);
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw EConvertError(text);
        value = value * base + digit;
        // Checked at each digit, so the 64-bit value can't overflow however long the text is. One
        // past INT32_MAX is let through because the sign is not applied yet: "-2147483648" is
        // valid, and "2147483648" is refused after the loop.
        if (value > int64_t{INT32_MAX} + 1)
            throw EConvertError(text);
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        throw EConvertError(text);
    return static_cast<int>(value);
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

} // namespace platform
