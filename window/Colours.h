// The colours that set entries and fields apart, the same on every toolkit.
#pragma once

// How the window sets entries and fields apart, the same on every toolkit; each colour is chosen
// against the control's own background and text, so that it reads on a light palette and a dark
// one alike.
namespace window {

struct Colour {
    int Red, Green, Blue;
    bool operator==(const Colour&) const = default;
};

// The contrast of two colours, 1 to 21, as the web's accessibility guidelines measure it; 4.5
// is what a text needs to read.
double Contrast(Colour a, Colour b);
inline constexpr double ReadableContrast = 4.5;

// Marked entries are drawn in bold in this colour, a blue that reads on the window's white; a
// selected one keeps the highlight's own text colour, so that it stays readable.
inline constexpr Colour MarkedColour{0x00, 0x4A, 0xB8};
// The mark's colour on a list of that background: the blue where it reads, a light blue on a
// dark list, and the list's own text colour where neither reads (the bold still tells).
Colour MarkColourOn(Colour background, Colour text);

// Entries of slots the game does not show are drawn in the list's text colour moved toward its
// background, as far as it still reads at this contrast: dimmer than the rest, never unreadable.
inline constexpr double DimmedContrast = 3.0;
Colour DimmedColourOn(Colour background, Colour text);

// The find field's background while nothing matches, a light red on a light field, and its tip
// then; on a dark field a dark red, so that the field's text still reads on it.
inline constexpr Colour NoMatchColour{0xFF, 0xD0, 0xD0};
Colour NoMatchColourFor(Colour background, Colour text);
inline constexpr const char* NoMatchTip = "无匹配";

} // namespace window
