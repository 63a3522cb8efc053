// The save the program is started with.
#include "TestSupport.h"

#include "window/StartArgument.h"

#include <filesystem>

namespace fs = std::filesystem;

// The first element is the program's own name. Only a list of exactly two gives a save; with none
// or with two saves named, nothing is opened.
TEST(program, opens_the_save_of_its_one_argument) {
    using window::SaveToOpen;
    EXPECT_EQ(std::nullopt, SaveToOpen({"Project1"}));
    EXPECT_EQ(std::nullopt, SaveToOpen({"Project1", "sg00.sav", "sg01.sav"}));
}

TEST(program, a_relative_save_is_taken_from_the_current_folder) {
    // The save's folders name its module, which "sg00.sav" alone does not.
    testing_support::TempDir game;
    const fs::path base = testing_support::NativePath(game / "Savegames/Base"),
                   other = testing_support::NativePath(game / "Savegames/Other");
    fs::create_directories(base);
    fs::create_directories(other);
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end, before `game` removes the folder.
    const fs::path before = fs::current_path();
    fs::current_path(base);
    const fs::path save = base / "sg00.sav";
    const struct {
        const char* Argument;
        fs::path Expected;
    } cases[] = {
        {"sg00.sav", save},
        {"./sg00.sav", save},
        {"../Other/sg01.sav", other / "sg01.sav"},
        {"../../Savegames/Base/./sg00.sav", save},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> opened = window::SaveToOpen({"Project1", c.Argument});
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(c.Expected.lexically_normal(), testing_support::NativePath(*opened))
            << c.Argument;
    }
    const std::string absolute = testing_support::Utf8(save);
    // An absolute path comes back unchanged.
    EXPECT_EQ(absolute, window::SaveToOpen({"Project1", absolute}));
    fs::current_path(before);
}
