#pragma once

namespace window {

// The program: its one window over the game folder it lies in, shown, and the message loop until
// the window goes; gives the exit code. Each toolkit's folder defines it.
int RunProgram(int argc, char** argv);

} // namespace window
