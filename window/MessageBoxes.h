// The program's modal boxes, as it asks for them.
#pragma once

#include <string>
#include <vector>

// The program's modal boxes, as it asks for them; each toolkit shows them its own way.
namespace window {

enum class BoxIcon { None, Stop, Question };
enum class BoxAnswer { Ok, Yes, No };

// A modal box; texts are UTF-8.
struct ShownBox {
    std::string Title, Text;
    BoxIcon Icon = BoxIcon::None;
    std::vector<std::string> Buttons;
    size_t DefaultButton = 0; // the one Enter presses
};

// The three kinds, titled with the application's title.
ShownBox ConfirmationBox(const std::string& title, const std::string& text); // no icon, "OK"
ShownBox ErrorBox(const std::string& title, const std::string& message);     // stop icon, full stop
// "Yes", "No"; Enter answers No, so that a stray keystroke never says yes.
ShownBox QuestionBox(const std::string& title, const std::string& question);

// The default error display's rule: a full stop is added when the message's last character
// sorts after ".", unless the message ends its sentence already in Chinese ("。", "！", "？").
std::string WithFullStop(const std::string& message);
// The boxes' title by the platform's default rule: the executable's name without its folder and
// from its first "." on, every character after the first in lower case.
std::string DefaultApplicationTitle(const std::string& executablePath);

} // namespace window
