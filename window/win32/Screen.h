// The system's colours and the screens.
#pragma once

#include "window/Colours.h"

#include <windows.h>

namespace window::win32 {

// A system colour (COLOR_WINDOW, ...) as the window layer's colours are, and back.
Colour SystemColour(int index);
COLORREF ColourRef(Colour colour);

// Pixels at the screen's dpi for pixels at 96 dpi.
int Scale(int pixels);
int ScreenDpi();

} // namespace window::win32
