// A save of a file, its steps in their order, the same on every system.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/SaveStepHook.h"
#include "platform/SaveSteps.h"
#include "platform/Yield.h"

#include <optional>

namespace platform {

namespace {

// Whether the file at the save's name is still the one decided on.
bool Unchanged(detail::SaveSteps& steps, const FileIdentity* expected, bool afterBackup) {
    FileIdentity now;
    const bool found = steps.IdentityNow(now);
    return detail::StillAsDecided(found ? &now : nullptr, expected, afterBackup);
}

// The old file becomes the backup, where it is still the one decided on before and after.
void BackUp(detail::SaveSteps& steps, const FileIdentity* expected) {
    const std::string& path = steps.Path;
    if (!Unchanged(steps, expected, false))
        throw EFCreateError(path, detail::ChangedWhileSaving);
    detail::SaveStep("checked");
    // The backup is of the file decided on, whatever holds the name by the time it is made: a
    // save that another editor completed meanwhile is neither backed up nor replaced.
    FileIdentity source;
    steps.StageBackup(source);
    if (!detail::StillAsDecided(&source, expected, true)) {
        steps.DiscardBackup();
        throw EFCreateError(path, detail::ChangedWhileSaving);
    }
    steps.CommitBackup();
    detail::SaveStep("backed up");
    if (!Unchanged(steps, expected, true))
        throw EFCreateError(path, detail::ChangedWhileSaving);
}

} // namespace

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
    // The flush's thread starts while the file is written, and the read-back runs while the
    // flush does; ended before the staged file is discarded on any way out.
    AsideTask flush;
    if (!steps.WriteStaged(data, size))
        throw EWriteError();
    flush.Begin([&steps] { return steps.FlushStaged(); });
    const bool readsBack = steps.StagedReadsBackAs(data, size);
    if (!flush.Wait())
        throw EWriteError();
    if (!readsBack)
        throw EFCreateError(path, "The new file does not read back as it was written.");
    // Complete and named before the backup changes: a failure up to the replace leaves the old
    // save and the older backup as they were.
    steps.NameStaged();
    detail::SaveStep("written");

    if (exists)
        BackUp(steps, expected);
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

void SaveStep(const char* name) {
    if (SaveStepHook())
        SaveStepHook()(name);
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

} // namespace detail

} // namespace platform
