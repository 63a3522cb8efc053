// The Win32 message loop.
#pragma once

// The message loop, every turn of it: the program's, and the yield's.
#include <functional>

#include <windows.h>

namespace window::win32 {

// Keys the window handles before the controls see them (Enter on a button, the find keys);
// true when the message was handled.
using KeyFilter = std::function<bool(MSG&)>;
// The window whose dialog keys (Tab, arrows between buttons, Space) the loop handles.
void SetMainWindow(HWND window, KeyFilter filter);
// Translates and dispatches one message, as every loop of the program does.
void Dispatch(MSG& message);
// Runs until WM_QUIT; gives its exit code.
int RunMessageLoop();
// Handles every pending message, then returns.
void HandleWaitingMessages();
// Only the waiting input and paints, which the system hands out after every posted message.
void HandleInputAndPaint();

} // namespace window::win32
