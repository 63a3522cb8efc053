// The program's boxes and the open dialog in Win32.
#pragma once

#include "window/MessageBoxes.h"

#include <string>

#include <windows.h>

namespace window::win32 {

// The boxes' title: the executable's name, as the platform derives it.
std::wstring ApplicationTitle();

// Whether the system's boxes show the program's texts: their font has Latin letters and Chinese
// (wine under a language other than Chinese links no Chinese face to it).
bool SystemBoxesReadable();

// The system's message box for a box of the program; where that cannot show the text, a box of
// the program's own, alike but in the window's font. Without an owner it sits on the screen's
// centre.
BoxAnswer ShowBox(HWND owner, const ShownBox& box);

// The open dialog: a filter "description|pattern", the name it was given (UTF-8) to start from,
// and any name typed, existing or not, accepted; true with the chosen name in it.
class TOpenDialog {
  public:
    std::string Filter;
    bool Execute(HWND owner, std::string& fileName) const;
};

} // namespace window::win32
