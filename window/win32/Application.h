#pragma once

// The Win32 window's services: texts for the wide functions, the message loop and the yield, the
// dpi.
#include "platform/windows/Wide.h"

#include <functional>
#include <string>

#include <windows.h>

namespace window::win32 {

using platform::windows::Utf8;
using platform::windows::Wide;

// The catalogue's CP936 texts for the wide functions (Wide.h has the program's UTF-8 texts).
std::wstring WideFromAnsi(const std::string& ansi);
std::string WindowText(HWND window); // UTF-8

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

// The application's title: the executable's name, as the platform derives it.
std::wstring ApplicationTitle();

// Puts text on the system's clipboard, for the window given; nothing where the system refuses.
void PutOnClipboard(HWND owner, const std::wstring& text);

// Pixels at the screen's dpi for pixels at 96 dpi.
int Scale(int pixels);
int ScreenDpi();

} // namespace window::win32
