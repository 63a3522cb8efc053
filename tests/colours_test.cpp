// The colours that set entries and fields apart, on light and dark themes.
#include "window/Colours.h"

#include <gtest/gtest.h>

namespace {

using window::Colour;

TEST(look, contrast_is_measured_as_the_guidelines_do) {
    // Black on white is the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, and a colour on itself
    // is the bottom, 1.
    EXPECT_DOUBLE_EQ(21.0, window::Contrast({0, 0, 0}, {255, 255, 255}));
    EXPECT_DOUBLE_EQ(1.0, window::Contrast({0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}));
    // This grey falls just short of the 4.5 that the guidelines ask for normal text, so a rough
    // formula would show here.
    EXPECT_NEAR(4.48, window::Contrast({0x77, 0x77, 0x77}, {255, 255, 255}), 0.01);
}

// The mark's text on the list, and the field's text on the no-match tint, read on each palette.
TEST(look, marks_and_the_no_match_tint_read_on_light_and_dark_palettes) {
    struct Palette {
        const char* name;
        Colour background, text;
    } palettes[] = {
        {"Windows and Fusion light", {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}},
        {"GNOME light", {0xFF, 0xFF, 0xFF}, {0x2E, 0x34, 0x36}},
        {"Breeze dark", {0x23, 0x26, 0x29}, {0xFC, 0xFC, 0xFC}},
        {"Adwaita dark", {0x2D, 0x2D, 0x2D}, {0xFF, 0xFF, 0xFF}},
        {"Windows high contrast", {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0x00}},
        {"a mid grey", {0x80, 0x80, 0x80}, {0x00, 0x00, 0x00}},
    };
    for (const Palette& palette : palettes) {
        SCOPED_TRACE(palette.name);
        // Background and text both go in, because a fixed colour that reads on white can vanish on
        // a dark list.
        const Colour mark = window::MarkColourOn(palette.background, palette.text);
        EXPECT_GE(window::Contrast(mark, palette.background), window::ReadableContrast);
        const Colour tint = window::NoMatchColourFor(palette.background, palette.text);
        EXPECT_GE(window::Contrast(palette.text, tint), window::ReadableContrast);
    }
    // On a plain white palette the adjusting must leave the standard colours exactly as they are.
    EXPECT_EQ(window::MarkedColour, window::MarkColourOn({255, 255, 255}, {0, 0, 0}))
        << "the blue on a white list";
    EXPECT_EQ(window::NoMatchColour, window::NoMatchColourFor({255, 255, 255}, {0, 0, 0}));
    const Colour darkTint = window::NoMatchColourFor({0x2D, 0x2D, 0x2D}, {255, 255, 255});
    // Fitting the tint to white text must not wash it out to grey, so red has to stay above twice
    // the green.
    EXPECT_GT(darkTint.Red, 2 * darkTint.Green) << "a red on a dark field too";
}

} // namespace
