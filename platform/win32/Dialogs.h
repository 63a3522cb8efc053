#pragma once

#include "platform/DialogScript.h"

#include <string>

#include <windows.h>

namespace platform::win32 {

// The system's message box for a box of the program, unless a DialogScript answers it. Without
// an owner it sits on the screen's centre.
platform::BoxAnswer ShowBox(HWND owner, const platform::ShownBox& box);

// The open dialog: a filter "description|pattern", the name last confirmed (UTF-8) to start
// from, and any name typed, existing or not, accepted.
class TOpenDialog {
  public:
    std::string Filter;
    std::string FileName;
    bool Execute(HWND owner);
};

} // namespace platform::win32
