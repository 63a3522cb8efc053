// The module's data files read ahead, one after another on a thread of their own.
#include "catalogue/ModuleFiles.h"

#include "catalogue/Locations.h"

namespace catalogue {

namespace {

using NameScan = std::vector<std::string_view> (*)(const NameTableText&);

// Lines views the characters inside Table.Text, and a short string keeps those within the object
// itself, so the struct is filled at its final heap address and only the pointer travels. With no
// path, Table and Lines stay empty.
std::unique_ptr<NameTableLines> ReadNameTable(std::optional<std::string> path, NameScan scan) {
    auto table = std::make_unique<NameTableLines>();
    table->Path = std::move(path);
    if (table->Path) {
        table->Table = ReadNameTableText(*table->Path);
        // Scans the member, not a temporary, since the views must point into the text that is
        // kept.
        table->Lines = scan(table->Table);
    }
    return table;
}

} // namespace

// The order of these steps gives them the numbers 0 to 3 that the takers below pass to TakeAt.
// Each copies the strings it needs, as it can run after the constructor's arguments are gone.
ModuleFiles::ModuleFiles(const std::string& gameFolder, const std::string& savePath)
    : Reads({[this, gameFolder, module = ModuleNameFromSavePath(savePath)] {
                 Items.Make(
                     [&] { return ReadTextLines(ItemIdentifierListPath(gameFolder, module)); });
             },
             [this, gameFolder, module = ModuleNameFromSavePath(savePath)] {
                 ItemTable.Make([&] {
                     return ReadNameTable(FindItemNameTable(gameFolder, module),
                                          &ScanItemNameLines);
                 });
             },
             [this, gameFolder] {
                 Modifiers.Make(
                     [&] { return ReadTextLines(ModifierIdentifierListPath(gameFolder)); });
             },
             [this, gameFolder, module = ModuleNameFromSavePath(savePath)] {
                 ModifierTable.Make([&] {
                     return ReadNameTable(FindModifierNameTable(gameFolder, module),
                                          &ScanModifierNameLines);
                 });
             }}) {}

// The step must be the one that fills `made`: TakeAt(0, ItemTable) would wait for the item list
// alone and could reach the table before step 1 has made it.
template <typename Value> Value ModuleFiles::TakeAt(size_t step, platform::MadeAside<Value>& made) {
    Reads.WaitFor(step);
    return made.Take();
}

TextLines ModuleFiles::ItemLines() {
    return TakeAt(0, Items);
}

std::unique_ptr<NameTableLines> ModuleFiles::ItemNames() {
    return TakeAt(1, ItemTable);
}

TextLines ModuleFiles::ModifierLines() {
    return TakeAt(2, Modifiers);
}

std::unique_ptr<NameTableLines> ModuleFiles::ModifierNames() {
    return TakeAt(3, ModifierTable);
}

} // namespace catalogue
