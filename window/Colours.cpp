// The colours that set entries and fields apart, chosen for contrast on any theme.
#include "window/Colours.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

double Luminance(Colour colour) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
}

constexpr Colour LightMark{0x8A, 0xB4, 0xF8};
constexpr Colour DarkNoMatch{0x6E, 0x1E, 0x1E};

} // namespace

double Contrast(Colour a, Colour b) {
    const double first = Luminance(a), second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Colour MarkColourOn(Colour background, Colour text) {
    for (Colour mark : {MarkedColour, LightMark})
        if (Contrast(mark, background) >= ReadableContrast)
            return mark;
    return text;
}

Colour DimmedColourOn(Colour background, Colour text) {
    const auto mixed = [&](int percent) {
        const auto channel = [percent](int from, int to) {
            return from + (to - from) * percent / 100;
        };
        return Colour{channel(text.Red, background.Red), channel(text.Green, background.Green),
                      channel(text.Blue, background.Blue)};
    };
    for (int percent = 60; percent > 0; percent -= 5)
        if (Contrast(mixed(percent), background) >= DimmedContrast)
            return mixed(percent);
    return text; // too little contrast to give any away
}

Colour NoMatchColourFor(Colour background, Colour text) {
    for (Colour tint : {NoMatchColour, DarkNoMatch})
        if (Contrast(tint, text) >= ReadableContrast)
            return tint;
    return background; // no red reads under this text: the tip alone tells
}

} // namespace window
