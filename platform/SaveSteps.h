// A save's steps as each system takes them, and the looks that decide whether it goes on; not
// part of the platform's interface.
#pragma once

#include "platform/Files.h"

#include <functional>
#include <memory>
#include <string>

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

// What a save does on one system, step by step; SaveSession puts the steps in their order, once
// for every system. A step that fails raises the system's error, naming the file, unless it says
// otherwise; the staged file, once made, is discarded by the session on every way out but the
// replace.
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
    // False when the data could not all be written.
    virtual bool WriteStaged(const uint8_t* data, size_t size) = 0;
    // Sends what WriteStaged wrote to the disk; false when it could not. Called on a thread of
    // its own, while StagedReadsBackAs runs on another: neither yields.
    virtual bool FlushStaged() = 0;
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

} // namespace platform::detail
