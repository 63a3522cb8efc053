// The program's modal boxes and the full-stop rule of their texts.
#include "window/MessageBoxes.h"

#include <string_view>

namespace window {

ShownBox ConfirmationBox(const std::string& title, const std::string& text) {
    return {title, text, BoxIcon::None, {"OK"}};
}

ShownBox ErrorBox(const std::string& title, const std::string& message) {
    return {title, WithFullStop(message), BoxIcon::Stop, {"OK"}};
}

ShownBox QuestionBox(const std::string& title, const std::string& question) {
    return {title, question, BoxIcon::Question, {"Yes", "No"}, 1};
}

std::string WithFullStop(const std::string& message) {
    // A system's text that ends its sentence in Chinese takes no second full stop after it.
    for (const char* end : {"。", "！", "？"}) {
        const std::string_view ending(end);
        if (message.size() >= ending.size() &&
            std::string_view(message).substr(message.size() - ending.size()) == ending)
            return message;
    }
    // Bytes of a multi-byte character are all above ".", as the character itself is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string DefaultApplicationTitle(const std::string& executablePath) {
    std::string name = executablePath.substr(executablePath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

} // namespace window
