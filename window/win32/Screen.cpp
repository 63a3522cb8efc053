// The system's colours and the screens, as the window layer takes them.
#include "window/win32/Screen.h"

#include <windows.h>

namespace window::win32 {

Colour SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF ColourRef(Colour colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scale(int pixels) {
    return MulDiv(pixels, ScreenDpi(), 96);
}

} // namespace window::win32
