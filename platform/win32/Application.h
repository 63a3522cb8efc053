#pragma once

// The Win32 half of the platform layer: texts for the wide functions, the message loop and the
// yield, the dpi, the fonts.
#include "platform/windows/Wide.h"

#include <functional>
#include <string>

#include <windows.h>

namespace platform::win32 {

// The catalogue's CP936 texts for the wide functions (Wide.h has the program's UTF-8 texts).
std::wstring WideFromAnsi(const std::string& ansi);
std::string WindowText(HWND window); // UTF-8

// Keys the window handles before the controls see them (Enter on a button, the find keys);
// true when the message was handled.
using KeyFilter = std::function<bool(MSG&)>;
// The window whose dialog keys (Tab, arrows between buttons, Space) the loop handles.
void SetMainWindow(HWND window, KeyFilter filter);
// Translates and dispatches one message, as every loop of the program does.
void Dispatch(MSG& message);
// Runs until WM_QUIT; gives its exit code.
int RunMessageLoop();
// Handles every pending message, then returns; at most once in a few milliseconds while
// throttled, since the tightest loops yield far more often than a window can repaint.
void ProcessMessages();
void SetYieldThrottle(bool throttled);

// The application's title: the executable's name, as the platform derives it.
std::wstring ApplicationTitle();

// Pixels at the screen's dpi for pixels at 96 dpi.
int Scale(int pixels);
int ScreenDpi();

// The window font (MS Sans Serif, 11 px) and the Chinese font (宋体) at a pixel height, scaled.
// Latin letters and the Chinese of GB2312 alike: a font that shows this has what the window
// shows.
inline constexpr const wchar_t* FontSample = L"a载弯"; // a载弯
// True when the font has a glyph of its own for every character of text.
bool FontCovers(HFONT font, const wchar_t* text);
// The window's font, "MS Sans Serif" at 11 pixels, and 宋体 at the given size; each in another
// face where the system's has no Chinese (or no Latin letters), so that a Windows in any
// language shows every text.
HFONT WindowFont();
HFONT SongFont(int pixels);

} // namespace platform::win32
