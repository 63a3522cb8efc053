// Where a module's data files and name tables are, in the order the game looks.
#include "catalogue/Locations.h"

#include "platform/Files.h"

namespace catalogue {

namespace {

// Both characters count on every system, whatever PathSeparator is, so the functions that cut
// paths accept either form, while those that build paths write PathSeparator alone.
bool IsFolderSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string ModuleFolder(const std::string& gameFolder, const std::string& moduleName) {
    return gameFolder + "Modules" + PathSeparator + moduleName + PathSeparator;
}

std::optional<std::string> FindNameTable(const std::string& gameFolder,
                                         const std::string& moduleName, const char* fileName) {
    for (const char* language : LanguageFolders) {
        std::string path = ModuleFolder(gameFolder, moduleName) + "languages" + PathSeparator +
                           language + PathSeparator + fileName;
        if (platform::IsRegularFile(path))
            return path;
    }
    // BuildCatalogues treats the two tables differently here: without item names it abandons the
    // build, without modifier names it goes on and leaves the modifier entries unjoined.
    return std::nullopt;
}

} // namespace

std::string FolderOf(const std::string& path) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (IsFolderSeparator(path[i]))
            cut = i + 1;
    // The cut falls just past the last separator: "C:\Games\game.exe" has it at index 8, so the
    // first 9 bytes stay.
    return path.substr(0, cut);
}

std::string ExecutableFolder() {
    return FolderOf(platform::ExecutablePath());
}

std::string ModuleNameFromSavePath(const std::string& savePath) {
    // Paths are UTF-8 on every system, where no ASCII byte is part of a longer character.
    size_t folderEnd = 0; // length of the folder part, up to and including its last "\" or ":"
    for (size_t i = 0; i < savePath.size(); ++i)
        if (IsFolderSeparator(savePath[i]) || savePath[i] == ':')
            folderEnd = i + 1;
    // Without this return, folderEnd - 1 below would wrap round to the largest size_t and keep the
    // whole path.
    if (folderEnd == 0)
        return {};
    // Dropping the closing separator lets the second scan stop at the one before it. For
    // "D:\Games\Saves\Alpha\save1.sav", folderEnd is 21, the 20 bytes kept end in "Alpha", and
    // nameStart becomes 15.
    const std::string remains = savePath.substr(0, folderEnd - 1);
    size_t nameStart = std::string::npos;
    for (size_t i = 0; i < remains.size(); ++i)
        if (IsFolderSeparator(remains[i]))
            nameStart = i + 1;
    // A save directly in a drive's root, "D:\save1.sav", leaves only "D:" with no separator, hence
    // the empty name.
    return nameStart == std::string::npos ? std::string() : remains.substr(nameStart);
}

std::string ItemIdentifierListPath(const std::string& gameFolder, const std::string& moduleName) {
    return ModuleFolder(gameFolder, moduleName) + "item_kinds1.txt";
}

// Takes no module name, as modules share this one list; only the modifiers' names are looked up
// per module.
std::string ModifierIdentifierListPath(const std::string& gameFolder) {
    return gameFolder + "Data" + PathSeparator + "item_modifiers.txt";
}

std::optional<std::string> FindItemNameTable(const std::string& gameFolder,
                                             const std::string& moduleName) {
    return FindNameTable(gameFolder, moduleName, "item_kinds.csv");
}

std::optional<std::string> FindModifierNameTable(const std::string& gameFolder,
                                                 const std::string& moduleName) {
    return FindNameTable(gameFolder, moduleName, "item_modifiers.csv");
}

} // namespace catalogue
