// CP936 through glibc's iconv.
#include "platform/CodePage.h"

#include <cstring>

#include <iconv.h>

namespace platform::detail {

namespace {
// Decodes single characters through an iconv descriptor held in State, which the constructor opens
// and the destructor closes if Ready. The call operator needs Ready to be true, and gives 0 for
// input that does not become exactly one UTF-16 unit.
iconv_t Converter(void* state) {
    return reinterpret_cast<iconv_t>(state);
}
const iconv_t Failed = reinterpret_cast<iconv_t>(-1);
} // namespace

CodePageDecoder::CodePageDecoder() {
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    if (cd == Failed)
        cd = iconv_open("UTF-16LE", "GBK");
    State = cd;
}

CodePageDecoder::~CodePageDecoder() {
    if (Ready())
        iconv_close(Converter(State));
}

bool CodePageDecoder::Ready() const {
    return Converter(State) != Failed;
}

char16_t CodePageDecoder::operator()(const char* bytes, size_t length) const {
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = length, outLeft = sizeof out;
    const iconv_t cd = Converter(State);
    // Resets the conversion state, so that nothing of an earlier call affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv refuses what it cannot convert instead of substituting: that is the "undefined".
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return 0;
    // One unit is two bytes; a surrogate pair would be four.
    if (sizeof out - outLeft != 2)
        return 0;
    char16_t unit;
    std::memcpy(&unit, out, 2);
    return unit;
}

} // namespace platform::detail
