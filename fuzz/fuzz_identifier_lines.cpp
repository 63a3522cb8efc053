// Identifier list lines and their selection.
#include "FuzzCheck.h"
#include "catalogue/Readers.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = catalogue::SplitTextLines(bytes);
    size_t total = 0;
    for (const auto& line : lines) {
        // The explicit length 3 keeps the NUL in the set; taken from the bare literal, the view
        // would end before it.
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        total += line.size();
    }
    // Splitting may drop bytes but not add them: "a\nbc" is 4 bytes and its two lines hold 3.
    FUZZ_CHECK(total <= size);
    for (bool items : {true, false}) {
        const auto entries = catalogue::SelectIdentifierEntries(lines, items);
        FUZZ_CHECK(entries.size() <= lines.size());
        for (const auto& entry : entries) {
            // An entry's only space is its last character: "itmx " passes, "itm x" does not.
            FUZZ_CHECK(entry.empty() ||
                       (entry.back() == ' ' && entry.find(' ') == entry.size() - 1));
            FUZZ_CHECK(!items || entry.empty() || entry.rfind("itm", 0) == 0);
        }
    }
    return 0;
}
