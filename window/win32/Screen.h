#pragma once

namespace window::win32 {

// Pixels at the screen's dpi for pixels at 96 dpi.
int Scale(int pixels);
int ScreenDpi();

} // namespace window::win32
