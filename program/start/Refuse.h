// The start's one way out when the editor cannot start: the reason in one line.
#pragma once

#include <string>

namespace start {

// True for an environment variable set to something.
bool Set(const char* name);

// Writes "Project1: " and the reason as one line, shows it in a window where a desktop can show
// one and no terminal shows the line, and ends the start with 1.
[[noreturn]] void Refuse(const std::string& reason);

} // namespace start
