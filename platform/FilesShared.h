#pragma once

// What both file layers share; not part of the platform's interface.
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// The state of a file unchanged as far as a save in progress can tell: all but the file number
// (see IsUnchangedSince) and the link flag, which a save that follows links does not look at.
bool SameButFileNumber(const FileIdentity& now, const FileIdentity& expected);
// Right before a save's backup or its replace: whether the file, as `now` (nullptr: gone), is
// still as the caller decided on (`expected`; nullptr: nothing to compare). After the backup the
// file's change time is the backup link's, and is not looked at.
bool StillAsDecided(const FileIdentity* now, const FileIdentity* expected, bool afterBackup);

inline constexpr const char* ChangedWhileSaving =
    "The file changed while it was being saved, and was left as it is.";

// Where a save takes its folder's lock: Busy while another editor holds it, Unavailable where
// the system has no lock for it.
enum class Hold { Taken, Busy, Unavailable };
// Tries take until the lock is Taken or Unavailable, waiting while it is Busy, with yields, for
// SaveWaitMilliseconds; after that raises EFCreateError naming path. True when taken.
bool HoldFolder(const std::string& path, const std::function<Hold()>& take);

// Tells SaveStepHook the step a save has reached.
void SaveStep(const char* name);

// A buffer for the whole of a file of `size` bytes: a file of 2 GiB or more is refused with
// EFOpenError before anything is read, and a buffer that cannot be had raises EOutOfMemory.
std::vector<uint8_t> FileBuffer(const std::string& path, int64_t size);

// How much a yielding read takes between two yields.
inline constexpr size_t YieldingReadChunk = 1u << 20;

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

// The one save at a time of a folder: how long a second one waits for it before it refuses.
inline constexpr int SaveWaitMilliseconds = 2000;

} // namespace platform::detail
