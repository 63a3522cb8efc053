// The module's data files read ahead, one after another on a thread of their own.
#include "catalogue/ModuleFiles.h"

#include "catalogue/Locations.h"

namespace catalogue {

namespace {

using NameScan = std::vector<std::string_view> (*)(const NameTableText&);

std::unique_ptr<NameTableLines> ReadNameTable(std::optional<std::string> path, NameScan scan) {
    auto table = std::make_unique<NameTableLines>();
    table->Path = std::move(path);
    if (table->Path) {
        table->Table = ReadNameTableText(*table->Path);
        table->Lines = scan(table->Table);
    }
    return table;
}

} // namespace

ModuleFiles::ModuleFiles(const std::string& gameFolder, const std::string& savePath)
    : Reads({[=, this] {
                 Items.Make([&] {
                     return ReadTextLines(
                         ItemIdentifierListPath(gameFolder, ModuleNameFromSavePath(savePath)));
                 });
             },
             [=, this] {
                 ItemTable.Make([&] {
                     return ReadNameTable(
                         FindItemNameTable(gameFolder, ModuleNameFromSavePath(savePath)),
                         &ScanItemNameLines);
                 });
             },
             [=, this] {
                 Modifiers.Make(
                     [&] { return ReadTextLines(ModifierIdentifierListPath(gameFolder)); });
             },
             [=, this] {
                 ModifierTable.Make([&] {
                     return ReadNameTable(
                         FindModifierNameTable(gameFolder, ModuleNameFromSavePath(savePath)),
                         &ScanModifierNameLines);
                 });
             }}) {}

TextLines ModuleFiles::ItemLines() {
    Reads.WaitFor(0);
    return Items.Take();
}

std::unique_ptr<NameTableLines> ModuleFiles::ItemNames() {
    Reads.WaitFor(1);
    return ItemTable.Take();
}

TextLines ModuleFiles::ModifierLines() {
    Reads.WaitFor(2);
    return Modifiers.Take();
}

std::unique_ptr<NameTableLines> ModuleFiles::ModifierNames() {
    Reads.WaitFor(3);
    return ModifierTable.Take();
}

} // namespace catalogue
