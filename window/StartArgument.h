// The save the program is started with: its one argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace window {

// The save the program is to open at its start: its one argument (a save dropped onto the
// program, or opened with it from a file manager), made absolute; none without exactly one.
std::optional<std::string> SaveToOpen(const std::vector<std::string>& arguments);

} // namespace window
