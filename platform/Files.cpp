#include "platform/Files.h"
#include "platform/Errors.h"
#include "platform/FilesShared.h"
#include "platform/Yield.h"

#include <chrono>
#include <new>
#include <optional>
#include <random>
#include <thread>

namespace platform {

SaveSession::SaveSession(const std::string& path) : Steps(detail::HoldForSave(path)) {
    detail::SaveStep("held");
}

SaveSession::~SaveSession() = default;

std::string SaveSession::Write(const uint8_t* data, size_t size, const FileIdentity* expected) {
    detail::SaveSteps& steps = *Steps;
    const std::string& path = steps.Path;
    // The save itself must be replaceable in the end: where it could not be, nothing is made.
    const bool exists = steps.RefuseEarly();
    std::optional<FileIdentity> decided;
    if (expected != nullptr)
        decided = *expected;
    expected = decided ? &*decided : nullptr; // the cleanup's own change taken in, never another's
    if (steps.Locked)
        steps.RemoveLeftovers(decided ? &*decided : nullptr);

    steps.CreateStaged();
    // Up to the replace every way out, the test hook's included, leaves no staged file.
    struct Staged {
        detail::SaveSteps* Steps;
        ~Staged() {
            if (Steps != nullptr)
                Steps->DiscardStaged();
        }
    } staged{&steps};
    if (!steps.WriteStaged(data, size))
        throw EWriteError();
    if (!steps.StagedReadsBackAs(data, size))
        throw EFCreateError(path, "The new file does not read back as it was written.");
    // Complete and named before the backup changes: a failure up to the replace leaves the old
    // save and the older backup as they were.
    steps.NameStaged();
    detail::SaveStep("written");

    const auto unchanged = [&](bool afterBackup) {
        FileIdentity now;
        const bool found = steps.IdentityNow(now);
        return detail::StillAsDecided(found ? &now : nullptr, expected, afterBackup);
    };
    if (exists) {
        if (!unchanged(false))
            throw EFCreateError(path, detail::ChangedWhileSaving);
        detail::SaveStep("checked");
        // The backup is of the file decided on, whatever holds the name by the time it is made:
        // a save that another editor completed meanwhile is neither backed up nor replaced.
        FileIdentity source;
        steps.StageBackup(source);
        if (!detail::StillAsDecided(&source, expected, true)) {
            steps.DiscardBackup();
            throw EFCreateError(path, detail::ChangedWhileSaving);
        }
        steps.CommitBackup();
        detail::SaveStep("backed up");
        if (!unchanged(true))
            throw EFCreateError(path, detail::ChangedWhileSaving);
    }
    detail::SaveStep("replacing");
    if (!steps.Replace([&](const FileIdentity* old) {
            return !exists || detail::StillAsDecided(old, expected, true);
        }))
        throw EFCreateError(path, detail::ChangedWhileSaving);
    staged.Steps = nullptr; // it is the save now
    detail::SaveStep("replaced");
    return steps.BackupElsewhere;
}

namespace detail {

std::function<void(const char* step)>& SaveStepHook() {
    static std::function<void(const char* step)> hook;
    return hook;
}

bool SameButFileNumber(const FileIdentity& now, const FileIdentity& expected) {
    FileIdentity a = now, b = expected;
    a.File = b.File = 0;
    a.Link = b.Link = false;
    return a == b;
}

bool StillAsDecided(const FileIdentity* now, const FileIdentity* expected, bool afterBackup) {
    if (expected == nullptr)
        return true;
    if (now == nullptr)
        return false;
    FileIdentity seen = *now;
    if (afterBackup)
        seen.Changed = expected->Changed;
    return SameButFileNumber(seen, *expected);
}

bool HoldFolder(const std::string& path, const FolderLocks& locks) {
    const TimePoint until = Now() + std::chrono::milliseconds(SaveWaitMilliseconds);
    for (;;) {
        const Hold own = locks.TakeOwn();
        if (own != Hold::Busy) {
            const Hold byte = locks.TakeByte();
            if (byte != Hold::Busy)
                return byte == Hold::Taken;
            if (own == Hold::Taken)
                locks.ReleaseOwn();
        }
        if (Now() >= until)
            throw EFCreateError(path, "Another editor is saving a file in its folder now. Try "
                                      "again once it has finished.");
        YieldToMessageLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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

void RefuseLockFile(const std::string& lockPath) {
    throw EFCreateError(lockPath,
                        "Something other than the editors' lock file stands at this name (a link, "
                        "a folder, or a file this user may not write), so this save could not "
                        "keep other editors out. Remove it, or have its owner remove it, then "
                        "save again.");
}

void BetweenChunks(TimeSlice& slice) {
    if (slice.Over())
        YieldAtSliceEnd();
    else
        YieldToMessageLoop();
}

void SaveStep(const char* name) {
    if (SaveStepHook())
        SaveStepHook()(name);
}

std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size) {
    if (size > MaxFileSize)
        throw EFOpenError(path, "The file is 2 GiB or larger, more than the editor can read.");
    try {
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(size));
        return bytes;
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

} // namespace detail

} // namespace platform
