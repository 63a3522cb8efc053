// The names a save makes beside the file, each within the folder's name limit.
#include "platform/SaveNames.h"

#include <cstdint>
#include <random>

namespace platform::detail {

std::string NameWithSuffix(const std::string& name, const std::string& suffix, size_t limit) {
    if (name.size() + suffix.size() <= limit)
        return name + suffix;
    // Two names that agree up to the cut would share the result: a digest of the whole name
    // after the cut keeps them apart (FNV-1a, 32 bits).
    uint32_t digest = 2166136261u;
    for (char c : name)
        digest = (digest ^ static_cast<uint8_t>(c)) * 16777619u;
    static const char hex[] = "0123456789abcdef";
    std::string mark = "~";
    for (int shift = 28; shift >= 0; shift -= 4)
        mark += hex[digest >> shift & 0xF];
    size_t cut = limit > suffix.size() + mark.size() ? limit - suffix.size() - mark.size() : 0;
    while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80)
        --cut; // a continuation byte: the character starts further back
    return name.substr(0, cut) + mark + suffix;
}

std::string StagingPrefix(const std::string& name, const std::string& suffix, size_t limit) {
    std::string prefix = NameWithSuffix(name, suffix + std::string(StagingTagLength, 'X'), limit);
    prefix.resize(prefix.size() - StagingTagLength);
    return prefix;
}

namespace {

constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t RandomLength = 6, CheckLength = StagingTagLength - RandomLength;

// The check characters of a tag's random ones, in lower case: FNV-1a over a text of this
// program's and them.
std::string CheckOf(std::string_view random) {
    uint32_t digest = 2166136261u;
    for (char c : std::string_view("Project1 staging ")) // never to change: older tags use it
        digest = (digest ^ static_cast<uint8_t>(c)) * 16777619u;
    for (char c : random)
        digest = (digest ^ static_cast<uint8_t>(c)) * 16777619u;
    std::string check;
    for (size_t i = 0; i < CheckLength; ++i, digest /= 36)
        check += Letters[digest % 36];
    return check;
}

} // namespace

std::string StagingTag() {
    static std::mt19937_64 random{std::random_device{}()};
    std::string tag;
    for (size_t i = 0; i < RandomLength; ++i)
        tag += Letters[random() % (sizeof Letters - 1)];
    return tag + CheckOf(tag);
}

bool IsStagingTag(std::string_view tag) {
    if (tag.size() != StagingTagLength)
        return false;
    std::string lower(tag);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.substr(RandomLength) == CheckOf(std::string_view(lower).substr(0, RandomLength));
}

std::string BackupName(const std::string& name, const std::string& user, int choice, size_t limit) {
    if (choice == 0)
        return NameWithSuffix(name, ".bak", limit);
    std::string suffix = "."; // built up: GCC 12 warns wrongly of "." + user + ".bak" at -O2
    suffix += user;
    if (choice > 1) {
        suffix += '-';
        suffix += std::to_string(choice);
    }
    suffix += ".bak";
    return NameWithSuffix(name, suffix, limit);
}

} // namespace platform::detail
