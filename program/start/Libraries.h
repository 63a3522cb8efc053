// What the editor needs of the system's libraries, checked before the loader would fail on it.
#pragma once

#include <string>

namespace start {

// Refuses, in one line, a system without glibc's loader, with a C or C++ library older than the
// download's floor, or without one of the system libraries the download relies on, which
// `listFile` names ("soname package" a line); a missing list checks none.
void CheckLibraries(const std::string& listFile);

} // namespace start
