// Texts for the wide functions.
#pragma once

// Texts for the wide functions: the program's UTF-8 ones (Wide.h) and the catalogue's CP936 ones.
#include "platform/windows/Wide.h"

#include <string>

#include <windows.h>

namespace window::win32 {

using platform::windows::Utf8;
using platform::windows::Wide;

std::wstring WideFromAnsi(const std::string& ansi);
std::string WindowText(HWND window); // UTF-8

} // namespace window::win32
