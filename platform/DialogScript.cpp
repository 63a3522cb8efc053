/*
 * Queues answers to dialogs and logs what was asked. The script in force is one shared pointer,
 * and each script keeps the one it replaced, so scripts nest. A request is logged before its queue
 * is read, so unanswered dialogs are logged too.
 */
#include "platform/DialogScript.h"

#include "platform/Errors.h"

namespace platform {

namespace {
DialogScript*& Current() {
    static DialogScript* current = nullptr;
    return current;
}
} // namespace

ShownBox ConfirmationBox(const std::string& title, const std::string& text) {
    return {title, text, BoxIcon::None, {"OK"}};
}

ShownBox ErrorBox(const std::string& title, const std::string& message) {
    return {title, WithFullStop(message), BoxIcon::Stop, {"OK"}};
}

ShownBox QuestionBox(const std::string& title, const std::string& question) {
    // The 1 is an index into the buttons, so "No" is the default.
    return {title, question, BoxIcon::Question, {"Yes", "No"}, 1};
}

DialogScript::DialogScript() : Previous(Current()) {
    Current() = this;
}

// Scripts must end in reverse order of their creation, or the pointer could be left on a destroyed
// one.
DialogScript::~DialogScript() {
    Current() = Previous;
}

DialogScript* DialogScript::Active() {
    return Current();
}

std::optional<std::string> DialogScript::OpenFile(const std::string& startName) {
    FileDialogStarts.push_back(startName);
    if (FileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(FileAnswers.front());
    FileAnswers.pop_front();
    return answer;
}

BoxAnswer DialogScript::Show(ShownBox box) {
    // Read before the box is moved into the log, since the default answer depends on it.
    const bool question = box.Icon == BoxIcon::Question;
    Boxes.push_back(std::move(box));
    if (BoxAnswers.empty())
        return question ? BoxAnswer::No : BoxAnswer::Ok;
    const BoxAnswer answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return answer;
}

} // namespace platform
