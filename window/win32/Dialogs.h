#pragma once

#include "window/Boxes.h"

#include <string>

#include <windows.h>

namespace window::win32 {

// The system's message box for a box of the program. Without an owner it sits on the screen's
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
