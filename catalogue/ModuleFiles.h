// The module's data files read ahead on a thread of their own from the start of a load, so that
// reading and decoding them runs while the load reads the save.
#pragma once

#include "catalogue/Readers.h"
#include "platform/Aside.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// A name table as the build takes it: none found, or its text and its name lines, which view
// the text (held apart, so that the views stay valid as it is passed on).
struct NameTableLines {
    std::optional<std::string> Path;
    NameTableText Table;
    std::vector<std::string_view> Lines;
};

// The files of the module a save belongs to, below the game folder (ending in a separator), read
// one after another on a thread of its own. Each is taken in the build's order, once its read has
// run; what a read raised is raised as it is taken. The end of the object waits for the read
// running and drops the others.
class ModuleFiles {
  public:
    ModuleFiles(const std::string& gameFolder, const std::string& savePath);

    TextLines ItemLines();
    std::unique_ptr<NameTableLines> ItemNames(); // its odd lines
    TextLines ModifierLines();
    std::unique_ptr<NameTableLines> ModifierNames();

  private:
    // What the step made, once it has run.
    template <typename Value> Value TakeAt(size_t step, platform::MadeAside<Value>& made);

    platform::MadeAside<TextLines> Items, Modifiers;
    platform::MadeAside<std::unique_ptr<NameTableLines>> ItemTable, ModifierTable;
    platform::AsideSteps Reads; // last: its thread ends before what it makes goes
};

} // namespace catalogue
