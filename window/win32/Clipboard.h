// Text on the system's clipboard.
#pragma once

#include <string>

#include <windows.h>

namespace window::win32 {

// Puts text on the system's clipboard, for the window given; nothing where the system refuses.
void PutOnClipboard(HWND owner, const std::wstring& text);

} // namespace window::win32
