// The program's run: its one window and the message loop, defined by each toolkit.
#pragma once

#include <string>

namespace window {

// The program: its one window over the game folder (ending in a separator), shown, and the
// message loop until the window goes; gives the exit code. Each toolkit's folder defines it.
int RunProgram(int argc, char** argv, const std::string& gameFolder);

} // namespace window
