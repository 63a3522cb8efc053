#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class BoxIcon { None, Stop, Question };
enum class BoxAnswer { Ok, Yes, No };

// A modal box as the program asks for it; texts are UTF-8.
struct ShownBox {
    std::string Title, Text;
    BoxIcon Icon = BoxIcon::None;
    std::vector<std::string> Buttons;
    size_t DefaultButton = 0; // the one Enter presses
};

// The program's three kinds of box, titled with the application's title.
ShownBox ConfirmationBox(const std::string& title, const std::string& text); // no icon, "OK"
ShownBox ErrorBox(const std::string& title, const std::string& message);     // stop icon, full stop
// "Yes", "No"; Enter answers No, so that a stray keystroke never says yes.
ShownBox QuestionBox(const std::string& title, const std::string& question);

// Answers the program's dialogs in advance, so that no test waits on a modal window. While one
// exists, every dialog function of every toolkit asks it first and shows nothing: the open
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

} // namespace platform
