// The names a save makes beside the file: backups, staging names and their tags.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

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

} // namespace platform::detail
