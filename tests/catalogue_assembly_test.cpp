// The catalogues' assembly, and a load abandoned between its steps.
#include "PlainJoin.h"
#include "TestSupport.h"
#include "TextsOf.h"

#include "catalogue/Assembly.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Yield.h"

#include <algorithm>
#include <random>

using namespace catalogue;
using platform::TStringList;
using testing_support::TempDir;
using testing_support::WriteText;
using Lines = std::vector<std::string>;

namespace {
// Runs the join on a list of its own and hands back the texts, so that a case can state its input
// and its result as plain vectors. JoinNames changes the list it is given, hence the entries taken
// by value.
Lines Joined(Lines entries, const Lines& lines) {
    TStringList catalogue(std::move(entries));
    JoinNames(catalogue, shared_test::ViewsOf(lines));
    return shared_test::TextsOf(catalogue);
}
} // namespace

TEST(join_names, first_matching_line_names_the_entry) {
    // The results fit one rule: a trimmed line is split at its first "|", and the part behind it
    // is appended where the head equals the entry without its closing space. "itm_lamp|Lamp" turns
    // "itm_lamp " into "itm_lamp Lamp", which the head "itm_lamp" no longer equals, so "Old lamp"
    // comes too late. An empty tail changes nothing and leaves the entry open to the next line. A
    // line with no "|" has an empty head and goes whole to the empty entries.
    struct Case {
        Lines entries, lines, result;
    } cases[] = {
        {{"itm_lamp ", "itm_cup "},
         {"itm_cup|Cup", "\nitm_lamp|Lamp", "\nitm_lamp|Old lamp"},
         {"itm_lamp Lamp", "itm_cup Cup"}},
        {{"itm_lamp "}, {"itm_lamp|Lamp|x"}, {"itm_lamp Lamp|x"}},
        {{"itm_lamp "}, {"itm_lamp | Lamp", "ITM_LAMP|Lamp"}, {"itm_lamp "}},
        {{"itm_lamp "}, {"itm_lamp|Lamp", "itm_lamp Lamp|Extra"}, {"itm_lamp LampExtra"}},
        {{""}, {"itm_cup|Cup", "Free text"}, {"Free text"}},
        {{"", ""}, {"  ", "|x", "x|y"}, {"xy", "xy"}},
        {{"itm_a "}, {}, {"itm_a "}},
        {{"itm_a ", "itm_a "}, {"itm_a|", "itm_a|B"}, {"itm_a B", "itm_a B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Joined(c.entries, c.lines)) << testing::PrintToString(c.lines);
}

// Taken for the separator, the trail byte would leave the head "k\x81", which equals no entry, and
// the name would be lost.
TEST(join_names, a_bar_inside_a_double_byte_character_is_not_a_separator) {
    // 0x7C is a valid trail byte: "\x81\x7C" is one character, so the head runs to the real "|".
    EXPECT_EQ(Lines{"k\x81\x7C Name"}, Joined({"k\x81\x7C "}, {"k\x81\x7C|Name"}));
}

TEST(join_names, equals_the_ordered_comparison_on_random_lists) {
    // A fixed seed, so that a failing round comes up again when the same build is run again.
    std::mt19937 random(7);
    // So few heads make lines and entries meet often, and make several lines compete for one
    // entry. Some differ only by a space or a tab, which shows up any difference in trimming.
    const char* heads[] = {"a", "b", "a x", "", " a", "a\t", "b y z"};
    const char* tails[] = {"x", "y z", "", "|q", " x"};
    // Takes the array itself, not a pointer to it, because std::size needs the array's type to
    // give 7 for the heads and 5 for the tails.
    auto pick = [&](const auto& options) {
        return std::string(options[random() % std::size(options)]);
    };
    for (int round = 0; round < 2000; ++round) {
        Lines entries, lines;
        // The count is drawn once, in the initialiser; drawn in the condition it would change at
        // each turn. It may be 0, so empty lists are compared too.
        for (int i = 0, n = static_cast<int>(random() % 6); i < n; ++i)
            entries.push_back(random() % 5 == 0 ? "" : pick(heads) + " ");
        for (int i = 0, m = static_cast<int>(random() % 10); i < m; ++i) {
            switch (random() % 5) {
            case 0:
                lines.push_back(pick(tails));
                break; // no "|"
            case 1:
                lines.push_back("|" + pick(tails));
                break; // leading "|"
            case 2:
                // Line feed and blanks around the line: both joins have to trim them alike before
                // they look for the head.
                lines.push_back("\n " + pick(heads) + "|" + pick(tails) + " ");
                break;
            // Takes 3 and 4, so about two lines in five have the plain form.
            default:
                lines.push_back(pick(heads) + "|" + pick(tails));
                break;
            }
        }
        // PlainJoin changes the list it is given, so it works on a copy and Joined still gets the
        // untouched entries.
        Lines expected = entries;
        PlainJoin(expected, lines);
        // ASSERT ends the test at the first difference; the round and its lines are what is needed
        // to replay it.
        ASSERT_EQ(expected, Joined(entries, lines))
            << "round " << round << " lines " << testing::PrintToString(lines);
    }
}

TEST(join_names, a_list_larger_than_the_caches_joins_as_a_small_one) {
    // The index fetches ahead and filters keys once its table outgrows the caches: every entry
    // still gets the lines of its head in order, in whatever order the lines come.
    constexpr int Count = 60000;
    Lines entries, lines, expected;
    for (int i = 0; i < Count; ++i) {
        entries.push_back("itm_" + std::to_string(i) + " ");
        // Each third entry gets no name and each seventh gets a second text: 7 ends as "itm_7
        // N7|again", 21 as "itm_21 |again", and 3 stays "itm_3 ".
        expected.push_back(entries.back() + (i % 3 == 0 ? "" : "N" + std::to_string(i)));
        if (i % 7 == 0)
            expected.back() += "|again";
    }
    for (int i = 0; i < Count; ++i)
        if (i % 3 != 0)
            lines.push_back("\nitm_" + std::to_string(i) + "|N" + std::to_string(i));
    // Only the first lines are shuffled. The second lines have to follow them, because their head
    // holds the name already joined: "itm_7 N7||again" finds its entry only after "itm_7|N7" has
    // made it "itm_7 N7". Its tail is "|again", since the split is at the first bar.
    std::shuffle(lines.begin(), lines.end(), std::mt19937(11));
    // A second line for every seventh entry's named text, after all the first ones.
    for (int i = 0; i < Count; i += 7)
        lines.push_back("itm_" + std::to_string(i) + (i % 3 == 0 ? "" : " N" + std::to_string(i)) +
                        "||again");
    EXPECT_EQ(expected, Joined(entries, lines));
}

TEST(store_entries, writes_by_position_and_keeps_the_rest) {
    TStringList catalogue({"a", "b", "c", "d", "e"});
    // Two entries replace positions 0 and 1, and the list is not cut to their number. A load with
    // fewer entries than the one before therefore leaves a tail behind.
    StoreEntriesByPosition(catalogue, {"x", "y"});
    EXPECT_EQ((Lines{"x", "y", "c", "d", "e"}), shared_test::TextsOf(catalogue));
    // Six entries on a list of five: the sixth has no position to overwrite, and the list grows.
    StoreEntriesByPosition(catalogue, {"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(6, catalogue.Count());
}

// A game folder with one module per test, the executable placed at its top.
class build_catalogues : public ::testing::Test {
  protected:
    TempDir Game;
    // Members, so they keep their content from one Build to the next within a test, while
    // googletest gives each test a new fixture with empty lists.
    TStringList Items, Modifiers, Working;
    void SetUp() override {
        // The modifier list belongs to the game, not to a module, so all modules here share it. It
        // gives the entries "plain " and "bent ".
        WriteText(Game / "Data/item_modifiers.txt", "plain Plain_%s 1.0\r\nbent Bent_%s 1.0\r\n");
    }
    // A null pointer means that the table's file is not written at all, which is a different case
    // from an empty table.
    void Module(const std::string& name, const std::string& items, const std::string* itemNames,
                const std::string* modifierNames) {
        WriteText(Game / ("Modules/" + name + "/item_kinds1.txt"), items);
        if (itemNames)
            WriteText(Game / ("Modules/" + name + "/languages/cns/item_kinds.csv"), *itemNames);
        if (modifierNames)
            WriteText(Game / ("Modules/" + name + "/languages/cns/item_modifiers.csv"),
                      *modifierNames);
    }
    // The module is found through the save's folder: "Savegames/M/sg00.sav" leads to "Modules/M".
    // The save itself is never written here, so the build needs its path only.
    BuildResult Build(const std::string& module) {
        return BuildCatalogues(Game.Folder(), Game / ("Savegames/" + module + "/sg00.sav"),
                               {Items, Modifiers, Working});
    }
};

TEST_F(build_catalogues, complete_with_both_name_tables) {
    // Singular and "_pl" lines alternate as the item scan expects; it passes over the plural ones,
    // so "Lamps" and "Cups" reach no entry.
    const std::string names =
        "\xEF\xBB\xBFitm_lamp|Lamp\r\nitm_lamp_pl|Lamps\r\nitm_cup|Cup\r\nitm_cup_pl|Cups\r\n";
    // The empty line behind the byte order mark is a line too: it is the "" at the front of
    // Working below.
    const std::string modifierNames = "\xEF\xBB\xBF\r\nplain|Plain\r\nbent|Bent\r\n";
    // Only the two lines that start with "itm_" once trimmed become entries; the header, the count
    // and the " 0" line are passed over.
    Module("M", "itemsfile version 3\r\n2\r\n itm_lamp Lamp 0\r\n 0\r\n itm_cup Cup 0\r\n", &names,
           &modifierNames);
    EXPECT_EQ(BuildResult::Completed, Build("M"));
    EXPECT_EQ((Lines{"itm_lamp Lamp", "itm_cup Cup"}), shared_test::TextsOf(Items));
    EXPECT_EQ((Lines{"plain Plain", "bent Bent"}), shared_test::TextsOf(Modifiers));
    // The scan cuts at the carriage return, so the line feed stays at the front of the following
    // line. The join trims it away.
    EXPECT_EQ((Lines{"", "\nplain|Plain", "\nbent|Bent"}), shared_test::TextsOf(Working))
        << "the modifier name lines stay for the load to clear";
}

TEST_F(build_catalogues, no_item_name_table_abandons_before_the_modifiers) {
    Module("M", " itm_lamp 1\r\n itm_cup 2\r\n", nullptr, nullptr);
    EXPECT_EQ(BuildResult::Abandoned, Build("M"));
    // The entries are stored before the missing table ends the build, so they stay in the list
    // without names.
    EXPECT_EQ((Lines{"itm_lamp ", "itm_cup "}), shared_test::TextsOf(Items));
    // The modifier list does exist in this game folder; it was simply never reached.
    EXPECT_EQ(0, Modifiers.Count());
    EXPECT_EQ(0, Working.Count());
}

TEST_F(build_catalogues, second_load_after_an_abandoned_one_keeps_the_tail) {
    Module("Five", " itm_a 1\n itm_b 1\n itm_c 1\n itm_d 1\n itm_e 1\n", nullptr, nullptr);
    // Names itm_d, which is no item of the module Three but still stands at position 3 from the
    // first build.
    const std::string names = "itm_x|X\r\nitm_x_pl|Xs\r\nitm_d|D\r\nitm_d_pl|Ds\r\n\xE5\x90\x8D";
    Module("Three", " itm_x 1\n itm_y 1\n itm_z 1\n", &names, nullptr);
    EXPECT_EQ(BuildResult::Abandoned, Build("Five"));
    // Without a modifier name table the build still completes; a missing item name table would
    // have abandoned it.
    EXPECT_EQ(BuildResult::Completed, Build("Three"));
    // Three entries overwrite positions 0 to 2, and itm_d and itm_e remain. The join runs over the
    // whole list, not just the new entries, so the leftover itm_d is named as well.
    EXPECT_EQ((Lines{"itm_x X", "itm_y ", "itm_z ", "itm_d D", "itm_e "}),
              shared_test::TextsOf(Items));
    EXPECT_EQ((Lines{"plain ", "bent "}), shared_test::TextsOf(Modifiers))
        << "no modifier name table";
}

TEST_F(build_catalogues, missing_lists_fail_to_open_and_keep_earlier_steps) {
    // The folder "Modules/None" is missing, not just the file in it, and the system's message
    // tells the two apart. Below, "Data" exists without its file, hence NoSuchFile there.
    EXPECT_THROW_MSG(Build("None"), platform::EFOpenError,
                     "Cannot open file \"" + (Game / "Modules/None/item_kinds1.txt") + "\". " +
                         platform::SystemErrorText(platform::SystemError::NoSuchFolder));
    EXPECT_EQ(0, Items.Count());

    const std::string names = "\xEF\xBB\xBFitm_a|A\r\nitm_a_pl|As\r\n";
    Module("M", " itm_a 1\n", &names, nullptr);
    std::filesystem::remove(Game / "Data/item_modifiers.txt");
    // Shows whether the failing step touches the list: the file has to open before anything is
    // stored, so "old" survives, while the items of the step before are already named.
    Modifiers.Put(0, "old");
    EXPECT_THROW_MSG(Build("M"), platform::EFOpenError,
                     "Cannot open file \"" + (Game / "Data/item_modifiers.txt") + "\". " +
                         platform::SystemErrorText(platform::SystemError::NoSuchFile));
    EXPECT_EQ(Lines{"itm_a A"}, shared_test::TextsOf(Items));
    EXPECT_EQ(Lines{"old"}, shared_test::TextsOf(Modifiers));
}

TEST_F(build_catalogues, yields_on_the_windows_thread_once_per_identifier_line) {
    const std::string names = "\xEF\xBB\xBFitm_a|A\r\nitm_a_pl|As\r\n";
    Module("M", " itm_a 1\n itm_b 1\n", &names, nullptr);
    const std::thread::id window = std::this_thread::get_id();
    int yields = 0;
    bool elsewhere = false;
    {
        // Lives only in this block, so the hook is gone before the counts are checked.
        const platform::ScopedYieldHook hook([&] {
            ++yields;
            // Keeps its value once true; a later yield on the right thread must not hide an
            // earlier one elsewhere.
            elsewhere = elsewhere || std::this_thread::get_id() != window;
        });
        Build("M");
    }
    // 2 item lines and 2 modifier lines; the files are read and scanned aside, yielding nowhere.
    EXPECT_GE(yields, 2 + 2);
    EXPECT_FALSE(elsewhere);
}

#if !defined(_WIN32)
TEST_F(build_catalogues, a_name_table_that_cannot_be_read_fails_with_its_entries_stored) {
    // Each list's entries are stored before its name table is taken, as when the table was read
    // after them: what the read raised leaves the same lists.
    const std::string names = "\xEF\xBB\xBFitm_a|A\r\nitm_a_pl|As\r\n";
    const std::string modifierNames = "\xEF\xBB\xBF\r\nplain|Plain\r\n";
    Module("M", " itm_a 1\n itm_b 1\n", &names, &modifierNames);
    namespace fs = std::filesystem;
    // The recursive iterator below visits what is inside the folder but not the folder itself, so
    // it gets its rights here. With everything opened up, the one table closed later is the only
    // thing that can fail.
    fs::permissions(Game.Path(), fs::perms::all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(Game.Path()))
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    // The lists are written as text, with "|" between entries and "/" between items and modifiers.
    // An unreadable item table leaves both items unnamed and the modifiers empty; an unreadable
    // modifier table comes after the items were named and the modifier entries stored.
    struct Case {
        const char* unreadable;
        const char* lists;
    } cases[] = {
        {"item_kinds.csv", "itm_a |itm_b /"},
        {"item_modifiers.csv", "itm_a A|itm_b /plain |bent "},
    };
    for (const auto& c : cases) {
        const std::string table = Game / ("Modules/M/languages/cns/" + std::string(c.unreadable));
        fs::permissions(table, fs::perms::none);
        const std::string result = testing_support::RunInChild(
            [&] {
                try {
                    Build("M");
                    // Equals neither expected text, so a build that raises nothing fails the test.
                    return std::string("built");
                } catch (const platform::EFOpenError&) {
                    const auto joined = [](const TStringList& list) {
                        std::string text;
                        for (int k = 0; k < list.Count(); ++k)
                            text += (k > 0 ? "|" : "") + list.Get(k);
                        return text;
                    };
                    return joined(Items) + "/" + joined(Modifiers);
                }
            },
            true);
        // Given back before the skip and before the next case: were the item table still closed,
        // the second case would stop there and never reach the modifier table.
        fs::permissions(table, fs::perms::all);
        if (result == testing_support::SkipMarker)
            GTEST_SKIP() << result;
        EXPECT_EQ(c.lists, result) << c.unreadable;
    }
}
#endif
