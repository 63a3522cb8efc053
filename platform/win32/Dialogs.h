#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

namespace platform::win32 {

// The system's message boxes, titled with the application's title. Texts are UTF-8.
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

    // Tests answer the dialog in its place: the answer gets the name the dialog would start
    // from and gives the name chosen, or none for Cancel.
    using Answer = std::function<std::optional<std::string>(const std::string& startName)>;
    static void SetAnswerForTesting(Answer answer);
};

} // namespace platform::win32
