#pragma once

#include "platform/DialogScript.h"

#include <string>

#include <windows.h>

namespace platform::win32 {

// The system's message box for a box of the program, unless a DialogScript answers it.
platform::BoxAnswer ShowBox(HWND owner, const platform::ShownBox& box);

// Titled with the application's title; texts are UTF-8.
void ShowConfirmation(const std::string& text);            // no icon, OK, on the screen's centre
void ShowErrorBox(HWND owner, const std::string& message); // the stop icon, the full-stop rule
bool AskQuestion(HWND owner, const std::string& question); // Yes (the default) and No

// The open dialog: a filter "description|pattern", the name last confirmed (UTF-8) to start
// from, and any name typed, existing or not, accepted.
class TOpenDialog {
  public:
    std::string Filter;
    std::string FileName;
    bool Execute(HWND owner);
};

} // namespace platform::win32
