// The display the editor will draw on, checked before Qt is started: Qt aborts where it cannot
// connect, with lines a player cannot act on.
#pragma once

namespace start {

// Sets Qt's platform to X11 where DISPLAY is set, and refuses, in one line, a Wayland session
// without X, and an X server that cannot be reached or refuses the editor.
void ChooseDisplay();

} // namespace start
