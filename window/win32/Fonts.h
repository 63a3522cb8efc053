// The Win32 window's fonts.
#pragma once

#include "window/FormLayout.h"

#include <windows.h>

namespace window::win32 {

// Latin letters and the Chinese of GB2312 alike: a font that shows this has what the window
// shows.
inline constexpr const wchar_t* FontSample = L"a\u8F7D\u5F2F"; // a载弯
// True when the font has a glyph of its own for every character of text.
bool FontCovers(HFONT font, const wchar_t* text);
// True when the system's font for the face has a glyph of its own for each of FontSample.
bool FaceCovers(const wchar_t* face);

// The window's font, "MS Sans Serif" at 11 pixels, and 宋体 at the size of its kind, scaled to
// the screen; each in another face where the system's has no Chinese (or no Latin letters), so
// that a Windows in any language shows every text.
HFONT WindowFont();
HFONT FontOf(layout::FontKind font);

// The bold of a control's font, made once a font and freed with the cache: marked entries are
// drawn in it.
class BoldFont {
  public:
    BoldFont() = default;
    ~BoldFont();
    BoldFont(const BoldFont&) = delete;
    BoldFont& operator=(const BoldFont&) = delete;
    HFONT Of(HFONT font);

  private:
    HFONT MadeFrom = nullptr;
    HFONT Bold = nullptr;
};

} // namespace window::win32
