// Finding catalogue entries by any part of them.
#include "TestSupport.h"
#include "TextsOf.h"

#include "catalogue/Assembly.h"
#include "platform/Ansi.h"
#include "window/ItemFinder.h"

using window::ItemFinder;

namespace {

ItemFinder IndexOf(const std::vector<const char*>& utf8Entries) {
    std::vector<std::string> entries;
    for (const char* entry : utf8Entries)
        entries.push_back(platform::Utf8ToAnsi(entry));
    ItemFinder finder;
    finder.Index(entries);
    return finder;
}

} // namespace

TEST(item_finder, finds_by_identifier_or_name_from_a_position_on) {
    const ItemFinder finder =
        IndexOf({"itm_no_item ", "itm_scimitar 弯 刀 ", "itm_lamp Lamp",
                 "itm_scimitar_b 精 锐 弯 刀 ", "", "itm_sword_khergit_1 游 牧 弯 刀 "});
    struct Case {
        const char* query;
        int from, forward, backward;
    } cases[] = {
        {"弯刀", 0, 1, 5},       {"弯刀", 2, 3, 1}, {"弯刀", 4, 5, 3},
        {"弯 刀", 0, 1, 5},      {"弯刀", 6, 1, 5}, {"SCIMITAR", 0, 1, 3},
        {"Scimitar_B", 0, 3, 3}, {"lamp", 3, 2, 2}, {"游牧", 0, 5, 5},
        {"\u3000锐弯", 0, 3, 3}, // an ideographic space is white space too
        {"斧", 0, -1, -1},       {"", 0, -1, -1},   {"   ", 0, -1, -1},
        {"item弯", 0, -1, -1}, // never across the identifier and the name
        {"刀itm", 0, -1, -1},  // nor across two entries
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.forward, finder.FindForward(c.query, c.from)) << c.query << " from " << c.from;
        EXPECT_EQ(c.backward, finder.FindBackward(c.query, c.from))
            << c.query << " from " << c.from;
    }
}

TEST(item_finder, a_match_never_starts_inside_a_double_byte_character) {
    // In the code page, the trail byte of one character and the lead byte of the next can form a
    // third character; a search over the raw bytes would find it.
    const std::string mixed = platform::Utf8ToAnsi("itm_x 啊啊");
    ASSERT_EQ(6u + 4u, mixed.size());
    const std::string across = mixed.substr(7, 2); // trail of the first, lead of the second
    ItemFinder finder;
    finder.Index({mixed});
    const std::string acrossUtf8 = platform::AnsiToUtf8(across);
    ASSERT_EQ(std::string::npos, acrossUtf8.find("\xEF\xBF\xBD")) << "a character of its own";
    EXPECT_EQ(-1, finder.FindForward(acrossUtf8, 0)) << "the bytes between two characters";
    EXPECT_EQ(0, finder.FindForward("啊啊", 0));
}

TEST(item_finder, real_module_scimitar_by_its_chinese_name) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    platform::TStringList items, modifiers, working;
    ASSERT_EQ(catalogue::BuildResult::Completed,
              catalogue::BuildCatalogues(testing_support::GameData(""),
                                         testing_support::GameData("Savegames/Base/sg00.sav"),
                                         {items, modifiers, working}));
    ItemFinder finder;
    finder.Index(shared_test::TextsOf(items));
    const int first = finder.FindForward("弯刀", 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ("itm_scimitar ", items.Get(first).substr(0, 13));
    const int next = finder.FindForward("弯刀", first + 1);
    ASSERT_GE(next, 0);
    EXPECT_EQ("itm_scimitar_b ", items.Get(next).substr(0, 15));
    EXPECT_EQ(first, finder.FindForward("ITM_SCIMITAR", 0));
}
