/*
 * Gives the second of exactly two arguments unchanged, and nothing otherwise.
 */
#include "window/Program.h"

namespace window {

std::optional<std::string> SaveToOpen(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2)
        return std::nullopt;
    return arguments[1];
}

} // namespace window
