#pragma once

// What both file layers share; not part of the platform's interface.
#include "platform/Files.h"
#include "platform/Yield.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// The state of a file unchanged as far as a save in progress can tell: all but the file number
// (FAT and exFAT number a file anew once the system has forgotten it) and the link flag, which a
// save that follows links does not look at.
bool SameButFileNumber(const FileIdentity& now, const FileIdentity& expected);
// Right before a save's backup or its replace: whether the file, as `now` (nullptr: gone), is
// still as the caller decided on (`expected`; nullptr: nothing to compare). After the backup the
// file's change time is the backup link's, and is not looked at.
bool StillAsDecided(const FileIdentity* now, const FileIdentity* expected, bool afterBackup);

inline constexpr const char* ChangedWhileSaving =
    "The file changed while it was being saved, and was left as it is.";

// Where a save takes a lock of its folder: Busy while another editor holds it, Unavailable where
// the system has no such lock.
enum class Hold { Taken, Busy, Unavailable };
// The two locks of a folder, per system: the system's own among its editors, and the first
// byte of the lock file, which the editors of both builds take.
struct FolderLocks {
    std::function<Hold()> TakeOwn;
    std::function<void()> ReleaseOwn;
    std::function<Hold()> TakeByte;
};
// Takes both, the system's own first, until neither is Busy, waiting with yields for
// SaveWaitMilliseconds (the own lock is not held while the byte is waited for); after that raises
// EFCreateError naming path. True when the byte is held: every editor is kept out, and leftovers
// of killed saves may go.
bool HoldFolder(const std::string& path, const FolderLocks& locks);

// What a save does on one system, step by step; SaveSession::Write puts the steps in their
// order, once for every system. A step that fails raises the system's error, naming the file,
// unless it says otherwise; the staged file, once made, is discarded by Write on every way out
// but the replace.
class SaveSteps {
  public:
    explicit SaveSteps(std::string path) : Path(std::move(path)) {}
    virtual ~SaveSteps() = default;
    SaveSteps(const SaveSteps&) = delete;
    SaveSteps& operator=(const SaveSteps&) = delete;

    const std::string Path; // the save's, as the caller named it
    bool Locked = false;    // the folder is held: leftovers of killed saves may go
    // Set by CommitBackup where the backup went elsewhere than the save's name + ".bak": its path.
    std::string BackupElsewhere;

    // Whether a file stands at the save's name; refuses one that could not be replaced in the end
    // (read-only, another user's in a sticky folder, held by another program) before anything
    // is made.
    virtual bool RefuseEarly() = 0;
    // Removes what killed saves left in the folder: regular files under a staging name alone.
    // Removing a second name of the save (a staged backup) sets the save's change time: where
    // the save was still as `decided` (nullptr: nothing to compare) right before, the new change
    // time is taken into it, so that the editor's own cleanup never reads as a change.
    virtual void RemoveLeftovers(FileIdentity* decided) = 0;
    // Makes the new file in the folder, with the save's mode (and owner where the system allows).
    virtual void CreateStaged() = 0;
    // False when the data could not all be written and flushed.
    virtual bool WriteStaged(const uint8_t* data, size_t size) = 0;
    // Whether the new file reads back as data, through its own handle.
    virtual bool StagedReadsBackAs(const uint8_t* data, size_t size) = 0;
    // The complete new file under a staging name of its own, ready to be renamed.
    virtual void NameStaged() = 0;
    virtual void DiscardStaged() = 0; // never fails
    // The file at the save's name now, links followed; false when none is there.
    virtual bool IdentityNow(FileIdentity& now) = 0;
    // The file at the save's name, under a backup staging name (a second link, or a copy where
    // the file system has none); `source` receives the identity of the file it is of.
    virtual void StageBackup(FileIdentity& source) = 0;
    // The staged backup replaces the older one in one step. Where another user's file holds a
    // backup name that this user may not replace, the next of BackupName's names is taken.
    virtual void CommitBackup() = 0;
    virtual void DiscardBackup() = 0; // never fails
    // The new file takes the save's name in one step. Where the system can swap two names, the
    // swap replaces, and `decided` is asked whether the file swapped out is the one decided on:
    // if not, the names are swapped back and Replace gives false. Elsewhere the name is
    // replaced as it stands. On a failure the staged file is still to be discarded.
    virtual bool Replace(const std::function<bool(const FileIdentity* old)>& decided) = 0;
};

// Opens the save's folder and holds it among editors (HoldFolder), for one session: per system.
std::unique_ptr<SaveSteps> HoldForSave(const std::string& path);

// Tells SaveStepHook the step a save has reached.
void SaveStep(const char* name);

// A buffer for the whole of a file of `size` bytes, empty, its room reserved: the read grows it
// a chunk at a time, so that no fill of the whole holds the window before the read begins. A
// file of 2 GiB or more is refused with EFOpenError before anything is read, and room that
// cannot be had raises EOutOfMemory.
std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size);

// How much a yielding read takes between two yields.
inline constexpr size_t YieldingReadChunk = 1u << 20;
// How much a save writes, and sends to the disk, between two yields: a few milliseconds' worth.
inline constexpr size_t YieldingWriteChunk = 4u << 20;
// Between two chunks of a yielding read: a yield, which lets a close end the read, and the
// window's loop where the slice is over.
void BetweenChunks(TimeSlice& slice);

// name + suffix in at most limit bytes: where both do not fit, the name is cut, never inside a
// UTF-8 character, and "~" and eight hex digits of a digest of the whole name follow the cut.
std::string NameWithSuffix(const std::string& name, const std::string& suffix, size_t limit);

// A staging name is its prefix and a tag of StagingTagLength letters and digits, new at each use,
// so that nothing standing at one name can block a save: random characters, then a check of them
// that a name of the user's, or another program's, passes about once in two million.
inline constexpr size_t StagingTagLength = 10;
// name + suffix, cut as NameWithSuffix cuts so that the tag still fits the limit.
std::string StagingPrefix(const std::string& name, const std::string& suffix, size_t limit);
// A new tag, in lower-case letters and digits (one case, for a folder that ignores case).
std::string StagingTag();
// True for a tag that StagingTag made; the case of its letters is not looked at.
bool IsStagingTag(std::string_view tag);

// The names a save's backup may take, in their order: the save's name + ".bak" (choice 0), then
// names of the user's own, name + "." + user + ".bak" (1) and name + "." + user + "-N.bak" (N from
// 2), so that files of others, planted at the first names, cannot lock the owner out. Each is cut
// to the limit as NameWithSuffix cuts.
std::string BackupName(const std::string& name, const std::string& user, int choice, size_t limit);
inline constexpr int BackupChoices = 1000;

// The lock every editor of a folder sees, both builds' (wine maps LockFileEx to the same fcntl
// lock): its first byte, in a file of this name in the folder, which stays there.
inline constexpr const char* LockFileName = ".editor-lock";

// Raises EFCreateError naming the lock file at lockPath, where something stands there that is not
// a plain lock file this user may write (a link, a second name of a file, a folder, a file of
// another user's): it is never used, followed or replaced, and without it the editors of the
// folder could save at once.
[[noreturn]] void RefuseLockFile(const std::string& lockPath);

// The one save at a time of a folder: how long a second one waits for it before it refuses.
inline constexpr int SaveWaitMilliseconds = 2000;

} // namespace platform::detail
