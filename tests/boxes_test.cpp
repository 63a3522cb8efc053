/*
 * Pins two text rules: a message gains a full stop unless it is empty or already ends in "." or
 * ")", and a program's path becomes a title without its folder or extension.
 */
#include "TestSupport.h"

#include "window/Boxes.h"

using window::DefaultApplicationTitle;
using window::WithFullStop;

TEST(error_display, full_stop_and_title_rules) {
    EXPECT_EQ("Stream read error.", WithFullStop("Stream read error"));
    EXPECT_EQ("List index out of bounds (7)", WithFullStop("List index out of bounds (7)"));
    EXPECT_EQ("a.", WithFullStop("a."));
    EXPECT_EQ("", WithFullStop(""));
    EXPECT_EQ("保存.", WithFullStop("保存"));
    EXPECT_EQ("Project1", DefaultApplicationTitle("/opt/game/Project1"));
    EXPECT_EQ("Editor", DefaultApplicationTitle("C:\\Games\\EDITOR.EXE"));
    // The name is cut at its first dot, not its last, and a dot in the folder does not count.
    EXPECT_EQ("Inv", DefaultApplicationTitle("/x.y/INV.v2.exe"));
}
