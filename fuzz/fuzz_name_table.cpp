// Name table decoding and both scans.
#include "FuzzCheck.h"
#include "catalogue/Readers.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = catalogue::DecodeNameTable({reinterpret_cast<const char*>(data), size});
    // With the next check this leaves two values: a text of 5 bytes has a Bound of 5 or 6.
    FUZZ_CHECK(table.Bound >= static_cast<int64_t>(table.Text.size()));
    FUZZ_CHECK(table.Bound <= static_cast<int64_t>(table.Text.size()) + 1);
    FUZZ_CHECK(table.Text.empty() || table.Bound > 0);
    const auto items = catalogue::ScanItemNameLines(table);
    const auto modifiers = catalogue::ScanModifierNameLines(table);
    size_t itemBytes = 0;
    for (const auto& line : items) {
        FUZZ_CHECK(line.find('\0') == std::string::npos);
        itemBytes += line.size();
    }
    // The item lines together cannot hold more bytes than the text, so a scan that returned the
    // same bytes twice could be caught here.
    FUZZ_CHECK(itemBytes <= table.Text.size());
    for (const auto& line : modifiers) {
        // A NUL must not end up inside a line of either scan.
        FUZZ_CHECK(line.find('\0') == std::string::npos);
        FUZZ_CHECK(line.find('\r') == std::string::npos); // every CR this scan sees ends a line
    }
    return 0;
}
