// The catalogues of real modules: what a user would see in the lists.
#include "TestSupport.h"

#include "catalogue/Assembly.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

#include <map>

using namespace catalogue;
using testing_support::GameData;
using testing_support::ReadBytes;

namespace {

// The first name given to each identifier by the table, read independently of the scans.
std::map<std::string, std::string> FirstNames(const std::string& path) {
    auto bytes = ReadBytes(path);
    std::string text(bytes.begin(), bytes.end());
    // Left in place, the byte order mark would become part of the first identifier, which would
    // then not be found.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::map<std::string, std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A last line without a line feed moves the start to the end of the text, which ends the
        // loop.
        start = end == std::string::npos ? text.size() : end + 1;
        auto bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        // Only the line feed was cut off, so trimming also removes a carriage return left at the
        // end.
        std::string name(platform::TrimAnsi(line.substr(bar + 1)));
        // emplace does not replace a name already there, which matches the join, where the first
        // fitting line names the entry.
        names.emplace(line.substr(0, bar), name);
    }
    return names;
}

// The item count must match exactly, while the named entries need only fall within the two bounds,
// both included.
struct ModuleCase {
    const char* name;
    int items;
    int namedAtLeast, namedAtMost;
    bool modifiersNamed;
};
// In test lists and failures: the module, not the case's bytes.
void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class real_module : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(real_module, pairs_identifiers_with_their_chinese_names) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    const ModuleCase& c = GetParam();
    // Fresh lists for each module matter: entries left from a longer one would stay at the end and
    // spoil the exact count.
    platform::TStringList items, modifiers, working;
    auto result =
        BuildCatalogues(GameData(""), GameData(std::string("Savegames/") + c.name + "/sg00.sav"),
                        {items, modifiers, working});
    ASSERT_EQ(BuildResult::Completed, result);
    ASSERT_EQ(c.items, items.Count());
    EXPECT_EQ(43, modifiers.Count());
    // Twelve characters take in the space after the identifier, so this holds whether or not a
    // name follows.
    EXPECT_EQ("itm_no_item ", items.Get(0).substr(0, 12));

    auto tableNames =
        FirstNames(GameData(std::string("Modules/") + c.name + "/languages/cns/item_kinds.csv"));
    int named = 0;
    for (int k = 0; k < items.Count(); ++k) {
        const std::string entry = items.Get(k);
        // The first space parts the two, since a name may hold spaces of its own.
        const auto space = entry.find(' ');
        ASSERT_NE(std::string::npos, space) << k;
        const std::string id = entry.substr(0, space),
                          name = platform::AnsiToUtf8(entry.substr(space + 1));
        ASSERT_EQ("itm_", id.substr(0, 4)) << k;
        // A nameless entry is not an error here; the bounds after the loop limit how many there
        // may be.
        if (name.empty())
            continue;
        ++named;
        // The catalogue's name was converted to UTF-8 to compare with the table's. An identifier
        // the table lacks yields an empty string, which fails against the non-empty name.
        EXPECT_EQ(tableNames[id], name) << c.name << " position " << k << " " << id;
    }
    std::cout << c.name << ": " << named << " of " << items.Count() << " items named\n";
    EXPECT_GE(named, c.namedAtLeast);
    EXPECT_LE(named, c.namedAtMost);

    auto modifierNames = FirstNames(
        GameData(std::string("Modules/") + c.name + "/languages/cns/item_modifiers.csv"));
    // This time the table's name is converted to the list's encoding. A module without modifier
    // names must show the bare identifier and its space.
    EXPECT_EQ(c.modifiersNamed ? "imod_plain " + platform::Utf8ToAnsi(modifierNames["imod_plain"])
                               : "imod_plain ",
              modifiers.Get(0));
}

// Large's tables end their lines in LF alone, which neither scan sees as a line end.
INSTANTIATE_TEST_SUITE_P(gamedata, real_module,
                         ::testing::Values(ModuleCase{"Base", 620, 600, 620, true},
                                           ModuleCase{"Small", 621, 600, 621, true},
                                           ModuleCase{"Large", 1733, 0, 0, false},
                                           ModuleCase{"Partial", 1175, 800, 900, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });
