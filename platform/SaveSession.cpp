// A save of a file, its steps in their order, the same on every system.
#include "platform/Aside.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/SaveStepHook.h"
#include "platform/SaveSteps.h"

#include <optional>
#include <stdexcept>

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

// A staged file from Stage to Commit; ended any other way, it is discarded.
struct SaveSession::Staging {
    explicit Staging(detail::SaveSteps& steps) : Steps(steps) {}
    ~Staging() {
        ReadBack.reset(); // the threads end before the file they use goes
        Flush.reset();
        if (Made)
            Steps.DiscardStaged();
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    detail::SaveSteps& Steps;
    bool Made = false, Exists = false;
    std::optional<FileIdentity> Decided; // the cleanup's own change taken in, never another's
    std::optional<AsideTask> Flush, ReadBack;
};

SaveSession::SaveSession(const std::string& path) : Steps(detail::HoldForSave(path)) {
    detail::SaveStep("held");
}

SaveSession::~SaveSession() = default;

std::string SaveSession::Write(const uint8_t* data, size_t size, const FileIdentity* expected) {
    Stage(data, size, expected);
    return Commit();
}

void SaveSession::Stage(const uint8_t* data, size_t size, const FileIdentity* expected) {
    detail::SaveSteps& steps = *Steps;
    Staged.reset();
    auto staging = std::make_unique<Staging>(steps);
    // The save itself must be replaceable in the end: where it could not be, nothing is made.
    staging->Exists = steps.RefuseEarly();
    if (expected != nullptr)
        staging->Decided = *expected;
    if (steps.Locked)
        steps.RemoveLeftovers(staging->Decided ? &*staging->Decided : nullptr);

    steps.CreateStaged();
    staging->Made = true;
    // The threads start while the file is written; the flush and the read-back then run beside
    // each other and beside the caller's own work, until Commit.
    staging->Flush.emplace();
    staging->ReadBack.emplace();
    if (!steps.WriteStaged(data, size))
        throw EWriteError();
    staging->Flush->Begin([&steps] { return steps.FlushStaged(); });
    staging->ReadBack->Begin([&steps, data, size] { return steps.StagedReadsBackAs(data, size); });
    Staged = std::move(staging);
}

std::string SaveSession::Commit() {
    if (!Staged)
        throw std::logic_error("SaveSession::Commit without a staged file");
    // Up to the replace every way out, the test hook's included, leaves no staged file.
    const std::unique_ptr<Staging> staging = std::move(Staged);
    detail::SaveSteps& steps = *Steps;
    const bool flushed = staging->Flush->Wait(), readsBack = staging->ReadBack->Wait();
    if (!flushed)
        throw EWriteError();
    if (!readsBack)
        throw EFCreateError(steps.Path, "The new file does not read back as it was written.");
    // Complete and named before the backup changes: a failure up to the replace leaves the old
    // save and the older backup as they were.
    steps.NameStaged();
    detail::SaveStep("written");

    const FileIdentity* expected = staging->Decided ? &*staging->Decided : nullptr;
    if (staging->Exists)
        BackUp(steps, expected);
    detail::SaveStep("replacing");
    if (!steps.Replace([&](const FileIdentity* old) {
            return !staging->Exists || detail::StillAsDecided(old, expected, true);
        }))
        throw EFCreateError(steps.Path, detail::ChangedWhileSaving);
    staging->Made = false; // it is the save now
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
