// Where the game's data files and name tables are looked for.
#include "TestSupport.h"

#include "catalogue/Locations.h"
#include "platform/Files.h"

using namespace catalogue;
using testing_support::TempDir;
using testing_support::WriteText;
namespace fs = std::filesystem;

// The module is the folder that holds the file directly, with either slash taken as a separator. A
// drive or a root is no folder name, so C:\save1.sav gives an empty string, and a path that ends
// in a slash gives its last folder.
TEST(module_name, from_save_path) {
    struct Case {
        const char *path, *module;
    } cases[] = {
        {"D:\\Games\\Saves\\Alpha\\save1.sav", "Alpha"},
        {"C:\\save1.sav", ""},
        {"C:save1.sav", ""},
        {"save1.sav", ""},
        {"", ""},
        {"D:\\存档\\模组 一\\s.sav", "模组 一"},
        {"/home/player/Savegames/Native/sg00.sav", "Native"},
        {"/sg00.sav", ""},
        {"Saves/Alpha/", "Alpha"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.module, ModuleNameFromSavePath(c.path)) << c.path;
}

class locations : public ::testing::Test {
  protected:
    TempDir Game;
    // The path is joined with forward slashes and compared as text, so the functions under test
    // must return the same spelling.
    std::string Table(const std::string& module, const std::string& language,
                      const std::string& file) {
        return Game / ("Modules/" + module + "/languages/" + language + "/" + file);
    }
};

TEST_F(locations, data_file_paths) {
    EXPECT_EQ(Game.Folder(), FolderOf(Game / "Project1"));
    EXPECT_EQ(FolderOf(platform::ExecutablePath()), ExecutableFolder());
    const std::string game = Game.Folder();
    EXPECT_EQ(Game / "Modules/模组 一/item_kinds1.txt", ItemIdentifierListPath(game, "模组 一"));
    // An empty module is not refused: its place in the path stays empty, which leaves two slashes
    // in a row.
    EXPECT_EQ(Game / "Modules//item_kinds1.txt", ItemIdentifierListPath(game, ""));
    EXPECT_EQ(Game / "Data/item_modifiers.txt", ModifierIdentifierListPath(game));
}

TEST_F(locations, name_table_choice_follows_the_language_order) {
    EXPECT_EQ(std::nullopt, FindItemNameTable(Game.Folder(), "M"));
    const char* order[] = {"cnt", "cns", "ZH-HK", "cn_s"}; // added from least to most preferred
    for (const char* language : order) {
        // The tables written in earlier rounds stay on disk, so each new language has to win over
        // those before it; in the last round cn_s is picked out of four.
        WriteText(Table("M", language, "item_kinds.csv"), "x");
        EXPECT_EQ(Table("M", language, "item_kinds.csv"), FindItemNameTable(Game.Folder(), "M"))
            << language;
    }
    EXPECT_EQ(std::nullopt, FindModifierNameTable(Game.Folder(), "M"))
        << "chosen independently of the item table";
}

TEST_F(locations, item_and_modifier_tables_are_chosen_independently) {
    WriteText(Table("模组 一", "ZH-HK", "item_kinds.csv"), "x");
    WriteText(Table("模组 一", "cn_s", "item_modifiers.csv"), "x");
    EXPECT_EQ(Table("模组 一", "ZH-HK", "item_kinds.csv"),
              FindItemNameTable(Game.Folder(), "模组 一"));
    EXPECT_EQ(Table("模组 一", "cn_s", "item_modifiers.csv"),
              FindModifierNameTable(Game.Folder(), "模组 一"));
}

TEST_F(locations, a_folder_named_like_the_table_does_not_count) {
    // The preferred cn_s place is taken by a folder, so the search must ask for a file and go on
    // to cns.
    fs::create_directories(Table("M", "cn_s", "item_kinds.csv"));
    WriteText(Table("M", "cns", "item_kinds.csv"), "x");
    EXPECT_EQ(Table("M", "cns", "item_kinds.csv"), FindItemNameTable(Game.Folder(), "M"));
}
