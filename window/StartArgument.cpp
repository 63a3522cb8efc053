// The save the program is started with: its one argument, made absolute.
#include "window/StartArgument.h"

#include "platform/Files.h"

namespace window {

std::optional<std::string> SaveToOpen(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return std::nullopt;
    // The save's folders name its module: a relative path may have too few of them.
    return platform::AbsolutePath(arguments[1]);
}

} // namespace window
