// The paths of the game's data files and name tables.
#pragma once

#include <optional>
#include <string>

namespace catalogue {

// The name-table language folders, in order of preference: the two the game documents, then
// the two that real modules use (Simplified, Traditional).
inline constexpr const char* LanguageFolders[] = {"cn_s", "ZH-HK", "cns", "cnt"};

#if defined(_WIN32)
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// A path's folder part, up to and including its last separator ("" when it has none).
std::string FolderOf(const std::string& path);
// The running executable's folder, ending in the separator: the game folder of a real run.
std::string ExecutableFolder();

// The name of the folder that holds the save: "D:\Games\Saves\Alpha\save1.sav" gives "Alpha";
// a save with no folder above it gives "". Both "\" and "/" separate folders.
std::string ModuleNameFromSavePath(const std::string& savePath);

// Every data file lies below the game folder, which ends in a separator (as ExecutableFolder's
// result does).
std::string ItemIdentifierListPath(const std::string& gameFolder, const std::string& moduleName);
std::string ModifierIdentifierListPath(const std::string& gameFolder);

// The first language folder whose table exists as a regular file; none when no folder has it.
std::optional<std::string> FindItemNameTable(const std::string& gameFolder,
                                             const std::string& moduleName);
std::optional<std::string> FindModifierNameTable(const std::string& gameFolder,
                                                 const std::string& moduleName);

} // namespace catalogue
