#pragma once

// How the window sets entries and fields apart, the same on every toolkit.
namespace window {

struct Colour {
    int Red, Green, Blue;
};

// Marked entries are drawn in bold in this colour, a blue that reads on the window's white; a
// selected one keeps the highlight's own text colour, so that it stays readable.
inline constexpr Colour MarkedColour{0x00, 0x4A, 0xB8};

// The find field's background while nothing matches, a light red, and its tip then.
inline constexpr Colour NoMatchColour{0xFF, 0xD0, 0xD0};
inline constexpr const char* NoMatchTip = "无匹配";

} // namespace window
