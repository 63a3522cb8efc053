#include "platform/Files.h"
#include "platform/Errors.h"
#include "platform/FilesShared.h"

#include <new>
#include <random>

namespace platform {

namespace detail {

std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size) {
    if (size > MaxFileSize)
        throw EFOpenError(path, "The file is 2 GiB or larger, more than the editor can read.");
    try {
        return std::vector<uint8_t>(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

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
    std::string prefix =
        NameWithSuffix(name, suffix + std::string(StagingRandomLength, 'X'), limit);
    prefix.resize(prefix.size() - StagingRandomLength);
    return prefix;
}

std::string StagingRandomCharacters() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string characters;
    for (size_t i = 0; i < StagingRandomLength; ++i)
        characters += letters[random() % (sizeof letters - 1)];
    return characters;
}

} // namespace detail

} // namespace platform
