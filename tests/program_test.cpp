/*
 * A save is opened only when exactly one argument follows the program's own name.
 */
#include "TestSupport.h"

#include "window/Program.h"

TEST(program, opens_the_save_of_its_one_argument) {
    using window::SaveToOpen;
    EXPECT_EQ(std::nullopt, SaveToOpen({"Project1"}));
    EXPECT_EQ("sg00.sav", SaveToOpen({"Project1", "sg00.sav"}));
    EXPECT_EQ(std::nullopt, SaveToOpen({"Project1", "sg00.sav", "sg01.sav"}));
}
