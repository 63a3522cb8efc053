// Where the window opens on each screen.
#include "window/WindowPlacement.h"

#include <gtest/gtest.h>

using window::FitFrame;
using window::ScreenRect;

// FitFrame takes the wanted frame and the screen's free area, and the size has to come back
// unchanged even where it is too big. An axis that sticks out moves to the nearest edge: 800 - 783
// = 17. A height larger than the area is centred: (493 - 540) / 2 = -23.
TEST(window_placement, keeps_its_place_where_it_fits_and_moves_just_enough_otherwise) {
    struct Case {
        const char* what;
        ScreenRect available;
        int left, top;
    } cases[] = {
        {"1920 x 1080, taskbar below", {0, 0, 1920, 1040}, 209, 179},
        {"exactly fits", {209, 179, 783, 540}, 209, 179},
        {"1280 x 800 at 150 %: 853 x 533, taskbar below", {0, 0, 853, 493}, 70, -23},
        {"1024 x 600", {0, 0, 1024, 560}, 209, 20},
        {"800 x 600", {0, 0, 800, 560}, 17, 20},
        {"area starting right and below the frame", {300, 200, 1600, 900}, 300, 200},
        {"a second screen on the left", {-1280, 0, 1280, 1024}, -783, 179},
    };
    for (const auto& c : cases) {
        const ScreenRect placed = FitFrame({209, 179, 783, 540}, c.available);
        EXPECT_EQ(c.left, placed.Left) << c.what;
        EXPECT_EQ(c.top, placed.Top) << c.what;
        EXPECT_EQ(783, placed.Width) << c.what;
        EXPECT_EQ(540, placed.Height) << c.what;
    }
}

// The wide frame has to fit from the frame's own left edge: 209 + 1309 = 1518 is inside 1920 but
// past 1366, although 1309 alone would fit there. The screen on the left ends at 0, short of 209.
TEST(window_placement, opens_wide_enough_for_the_overview_where_the_screen_has_room) {
    struct Case {
        const char* what;
        ScreenRect available;
        int width;
    } cases[] = {
        {"1920 x 1080", {0, 0, 1920, 1040}, 1309},
        {"1366 x 768", {0, 0, 1366, 728}, 783},
        {"1024 x 768", {0, 0, 1024, 728}, 783},
        {"a second screen on the left", {-1920, 0, 1920, 1040}, 783},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.width, window::OpeningFrame({209, 179, 783, 540}, 1309, c.available).Width)
            << c.what;
}
