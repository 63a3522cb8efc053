// Dialogs answered in advance, for tests and benchmarks.
#include "window/DialogScript.h"

namespace window {

namespace {
// Returned by reference so that the constructor and destructor can assign the pointer itself.
DialogScript*& Current() {
    static DialogScript* current = nullptr;
    return current;
}
} // namespace

DialogScript::DialogScript() : Previous(Current()) {
    Current() = this;
}

// Scripts nest and must go in reverse order of creation: if an outer one went first, the inner one
// would later restore a dangling pointer.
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
    // A queued Cancel is an empty optional too, but it uses up its turn.
    std::optional<std::string> answer = std::move(FileAnswers.front());
    FileAnswers.pop_front();
    return answer;
}

BoxAnswer DialogScript::Show(ShownBox box) {
    // Read before the box is moved into the log.
    const bool question = box.Icon == BoxIcon::Question;
    Boxes.push_back(std::move(box));
    // Runs before the queue is looked at, so an answer it queues can serve this very box.
    if (OnBox)
        OnBox();
    if (BoxAnswers.empty())
        return question ? BoxAnswer::No : BoxAnswer::Ok;
    const BoxAnswer answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return answer;
}

} // namespace window
