// Where the window opens on a screen.
#pragma once

namespace window {

struct ScreenRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Where the window's outer frame goes on a screen whose usable area is `available`: at its own
// place when the whole frame fits there; otherwise moved just enough to fit, and centred along
// an axis on which it is larger than the area. Gives the frame's new left and top.
inline ScreenRect FitFrame(ScreenRect frame, ScreenRect available) {
    auto fit = [](int start, int length, int areaStart, int areaLength) {
        if (length > areaLength)
            return areaStart + (areaLength - length) / 2;
        if (start < areaStart)
            return areaStart;
        if (start + length > areaStart + areaLength)
            return areaStart + areaLength - length;
        return start;
    };
    frame.Left = fit(frame.Left, frame.Width, available.Left, available.Width);
    frame.Top = fit(frame.Top, frame.Height, available.Top, available.Height);
    return frame;
}

// The frame the window opens with: `wideWidth` wide where the screen has room for that at the
// frame's own place (its left edge and right edge on the screen), its own width otherwise; then
// fitted as above.
inline ScreenRect OpeningFrame(ScreenRect frame, int wideWidth, ScreenRect available) {
    if (frame.Left >= available.Left && frame.Left + wideWidth <= available.Left + available.Width)
        frame.Width = wideWidth;
    return FitFrame(frame, available);
}

} // namespace window
