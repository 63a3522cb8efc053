// What the item list says of each item beyond its name, and what a modifier does to it.
#include "TestSupport.h"

#include "catalogue/ItemKinds.h"
#include "catalogue/Readers.h"

using namespace catalogue;

namespace {

// The number of meshes varies, so a place counted from the front would shift. In these lines the
// type is the 17th number from the end, the hit points the 7th and the amount the 3rd: for the
// arrows 5, 0 and 30.
TEST(item_kinds, the_numbers_are_counted_from_the_line_end) {
    struct Case {
        const char* line;
        // Type, hit points and amount, in this order. The shield's type comes from 327687, which
        // is 5 * 65536 + 7, and only the 7 is expected. An empty kind, all zeros, stands for a
        // line that could not be read, and no error is raised for it.
        ItemKind kind;
    } cases[] = {
        // One mesh.
        {" itm_nordic_shield Nordic_Shield Nordic_Shield 1  shield_round_b 0  327687 5100273664 95 "
         "167772194 2.000000 100 0 1 0 0 440 100 0 50 0 0 0",
         {7, 440, 0}},
        // Three meshes, and a stack size.
        {" itm_arrows Arrows Arrows 3  arrow 0  flying_missile 2305843009213693952  quiver "
         "3458764513820540928  5 2147483648 0 4398046511112 3.000000 160 0 0 0 0 0 0 0 95 30 256 0",
         {5, 0, 30}},
        // Trailing blanks, tabs between.
        {"itm_bread Bread Bread 1 m 0 11\t0 1 0 1.0 100 0 0 0 0 0 0 0 0 50 0 0  ", {11, 0, 50}},
        // Too few numbers, or a word where a number belongs: nothing to tell.
        {" itm_no_item INVALID_ITEM INVALID_ITEM 1  0 0 0", {}},
        {"itm_x x x 1 m 0 abc 0 1 0 1.0 100 0 0 0 0 440 0 0 0 0 0 0", {}},
        {"itm_x x x 1 m 0 7 0 1 0 1.0 100 0 0 0 0 4x0 0 0 0 0 0 0", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, ReadItemKind(c.line)) << c.line;
}

// A modifier adds to or takes from the hit points: a battered shield has 440 - 26 = 414, a thick
// one 440 + 47 = 487. Cracked takes 56, which would bring the tiny shield's 40 to -16, so the
// maximum stops at 1. A large bag raises the arrows from 30 to 34 but leaves goods at 50.
TEST(item_kinds, measure_and_maximum_under_each_modifier) {
    const ItemKind shield{7, 440, 0}, horse{1, 120, 0}, bread{11, 0, 50}, grain{11, 0, 50},
        ring{11, 0, 0}, arrows{5, 0, 30}, axes{10, 0, 4}, sword{2, 27648, 0}, tiny{7, 40, 0};
    struct Case {
        const char* what;
        ItemKind kind;
        const char* modifier;
        Measure measure;
        int maximum;
    } cases[] = {
        {"shield", shield, "imod_plain", Measure::HitPoints, 440},
        {"battered shield", shield, "imod_battered", Measure::HitPoints, 414},
        {"cracked shield", shield, "imod_cracked", Measure::HitPoints, 384},
        {"thick shield", shield, "imod_thick", Measure::HitPoints, 487},
        {"reinforced shield", shield, "imod_reinforced", Measure::HitPoints, 523},
        {"stubborn horse", horse, "imod_stubborn", Measure::HitPoints, 125},
        {"heavy horse", horse, "imod_heavy", Measure::HitPoints, 130},
        {"lame horse", horse, "imod_lame", Measure::HitPoints, 120},
        {"a shield cracked below nothing", tiny, "imod_cracked", Measure::HitPoints, 1},
        {"bread", bread, "imod_fresh", Measure::Amount, 50},
        {"grain", grain, "imod_plain", Measure::Amount, 50},
        {"arrows", arrows, "imod_plain", Measure::Amount, 30},
        {"arrows in a large bag", arrows, "imod_large_bag", Measure::Amount, 34},
        {"throwing axes in a large bag", axes, "imod_large_bag", Measure::Amount, 5},
        {"goods in a large bag", bread, "imod_large_bag", Measure::Amount, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.measure, MeasureOf(c.kind)) << c.what;
        EXPECT_EQ(c.maximum, MaximumOf(c.kind, ModifierEffectOf(c.modifier))) << c.what;
    }
    // The type alone does not decide: the ring shares type 11 with the bread but has no amount.
    // Nor does a number alone: the sword has 27648 in the place of the hit points, yet its type
    // has no measure.
    for (const ItemKind& none : {ring, sword, ItemKind{}})
        EXPECT_EQ(Measure::None, MeasureOf(none));
}

TEST(item_kinds, every_item_of_the_real_modules_has_its_numbers) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    for (const char* module : {"Base", "Small", "Large", "Partial"}) {
        SCOPED_TRACE(module);
        const auto lines = ReadTextLines(
            testing_support::GameData(std::string("Modules/") + module + "/item_kinds1.txt"));
        std::vector<ItemKind> kinds;
        const auto entries = SelectIdentifierEntries(lines.Lines, true, &kinds);
        // Kinds are matched to entries by position, so the two lists must be equally long before
        // an index into one says anything of the other.
        ASSERT_EQ(entries.size(), kinds.size());
        // Types run to 20; the end markers (itm_items_end) have none.
        for (size_t k = 0; k < kinds.size(); ++k)
            EXPECT_LE(kinds[k].Type, 20) << "item " << k;
        // The indices below are positions in this module's own list, so the other modules get only
        // the range check.
        if (std::string(module) == "Base") {
            EXPECT_EQ((ItemKind{7, 440, 0}), kinds[492]) << "itm_nordic_shield";
            EXPECT_EQ((ItemKind{1, 120, 0}), kinds[144]) << "itm_steppe_horse";
            EXPECT_EQ((ItemKind{11, 0, 50}), kinds[121]) << "itm_bread";
        }
    }
}

} // namespace
