// The player's environment, kept from steering the editor's Qt toward the system's.
#pragma once

#include <string>

namespace start {

// Qt's plugins and libraries are the download's (in `runtime`): the system's, of another Qt
// version, or other builds of the libraries the download carries, would end the editor.
void KeepLibrariesOwn(const std::string& runtime);

// The input method the desktop names, in QT_IM_MODULE (which this Qt reads) or in QT_IM_MODULES
// (which newer ones read), where the download carries its plugin; the plain compose input where
// an input method over D-Bus would end the program.
void ChooseInputMethod(const std::string& runtime);

} // namespace start
