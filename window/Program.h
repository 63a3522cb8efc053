// The program's start: its argument and its run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace window {

// The save the program is to open at its start: its one argument (a save dropped onto the
// program, or opened with it from a file manager), made absolute; none without exactly one.
std::optional<std::string> SaveToOpen(const std::vector<std::string>& arguments);

// The program: its one window over the game folder (ending in a separator), shown, and the
// message loop until the window goes; gives the exit code. Each toolkit's folder defines it.
int RunProgram(int argc, char** argv, const std::string& gameFolder);

} // namespace window
