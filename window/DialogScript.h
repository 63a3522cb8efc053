// Dialogs answered in advance, so that no test waits on a modal window.
#pragma once

#include "window/MessageBoxes.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace window {

// Answers the program's dialogs in advance, so that no test waits on a modal window. While one
// exists, the form asks it before any toolkit's dialog and shows nothing: the open
// dialog takes the next queued name (none queued: Cancel), a box the next queued answer (none
// queued: OK, or No for a question). Every dialog is logged.
class DialogScript {
  public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void ChooseFile(std::string name) { FileAnswers.emplace_back(std::move(name)); }
    void CancelFile() { FileAnswers.emplace_back(std::nullopt); }
    void Answer(BoxAnswer answer) { BoxAnswers.push_back(answer); }

    std::vector<std::string> FileDialogStarts; // the name each open dialog started from
    std::vector<ShownBox> Boxes;
    std::function<void()> OnBox; // called as each box is shown, for a benchmark's clock

    // The script in force, or none.
    static DialogScript* Active();
    // For the dialog functions: the name chosen, or none for Cancel.
    std::optional<std::string> OpenFile(const std::string& startName);
    BoxAnswer Show(ShownBox box);

  private:
    std::deque<std::optional<std::string>> FileAnswers;
    std::deque<BoxAnswer> BoxAnswers;
    DialogScript* Previous;
};

} // namespace window
