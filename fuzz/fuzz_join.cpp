// The indexed join against the plain ordered comparison: identical results. The input holds
// entries, then a 0x00 byte, then name lines, each list separated by LF.
#include "FuzzCheck.h"
#include "PlainJoin.h"
#include "TextsOf.h"

#include <string_view>

namespace {
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return parts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\0');
    auto entries = Split(bytes.substr(0, cut));
    const auto lines =
        cut == std::string_view::npos ? std::vector<std::string>() : Split(bytes.substr(cut + 1));
    platform::TStringList catalogue(entries);
    catalogue::JoinNames(catalogue, shared_test::ViewsOf(lines));
    PlainJoin(entries, lines);
    FUZZ_CHECK(shared_test::TextsOf(catalogue) == entries);
    return 0;
}
