// The find field's controller.
#include "TestSupport.h"

#include "platform/Ansi.h"
#include "window/FindController.h"

using window::FindController;
using window::FindKey;

namespace {

// A find field and an item list that record what the controller asks of them.
class FakeFindView : public window::FindView {
  public:
    // The tests change this list directly and don't tell the controller, which has to notice by
    // itself.
    window::EntryList Items;
    std::string Text;
    // -1 means that nothing is selected. Tests also set it directly, as a user's click would, and
    // that leaves no trace in Asked.
    int Selected = -1;
    // One log for all these calls, so a test checks their order across the field and the list, and
    // also that nothing else was asked.
    std::vector<std::string> Asked;
    // Slices asked for but not yet run. They are kept out of Asked, so the expected logs don't
    // depend on how the indexing is cut up.
    int SlicesScheduled = 0;

    const window::EntryList& ItemEntries() const override { return Items; }
    std::string Query() const override { return Text; }
    int SelectedEntry() const override { return Selected; }
    void SelectEntry(int position) override {
        Selected = position;
        Asked.push_back("select " + std::to_string(position));
    }
    void ShowNoMatch(bool noMatch) override { Asked.push_back(noMatch ? "red" : "plain"); }
    void ShowFindField(bool shown) override { Asked.push_back(shown ? "show" : "hide"); }
    void FocusFindField() override { Asked.push_back("focus field"); }
    void FocusList() override { Asked.push_back("focus list"); }
    void ScheduleSlice() override { ++SlicesScheduled; }
};

class find_controller : public ::testing::Test {
  protected:
    FakeFindView View;
    // Must stay below View: members are built in the order they are declared, and the controller
    // is handed the view when it is built.
    FindController Find{View};

    // The tests rely on these positions: the swords stand at 1 and 3, the lamp at 2.
    void SetUp() override {
        for (const char* entry :
             {"itm_no_item ", "itm_long_sword 长剑", "itm_lamp 灯", "itm_great_sword 巨剑"})
            View.Items.Put(View.Items.Count(), platform::Utf8ToAnsi(entry));
    }
    // Runs the slices the controller schedules, as the message loop would.
    int RunSlices() {
        int slices = 0;
        // IndexSlice may ask for a further slice, which raises the count again, so the loop ends
        // only when a slice asks for no more.
        while (View.SlicesScheduled > 0) {
            --View.SlicesScheduled;
            Find.IndexSlice();
            ++slices;
        }
        return slices;
    }
};

} // namespace

TEST_F(find_controller, hidden_it_finds_nothing_and_takes_no_focus) {
    Find.SetShown(false);
    View.Text = "sword";
    Find.TextChanged();
    // Enter still counts as handled while the field is hidden, though it moves nothing.
    EXPECT_TRUE(Find.KeyPressed(FindKey::Enter));
    Find.Activate();
    EXPECT_EQ(std::vector<std::string>{"hide"}, View.Asked);
    EXPECT_EQ(-1, View.Selected);
}

TEST_F(find_controller, keys_step_through_the_matches_and_escape_returns_to_the_list) {
    Find.SetShown(true);
    RunSlices();
    Find.Activate();
    View.Text = "剑";
    Find.TextChanged();
    EXPECT_EQ(1, View.Selected);
    const struct {
        FindKey key;
        // Only 1 and 3 match, so the steps wrap both ways: Enter goes from 1 to 3, F3 past the end
        // to 1, Shift+F3 past the top to 3, and F3 to 1 again.
        int selected;
    } steps[] = {{FindKey::Enter, 3}, {FindKey::F3, 1}, {FindKey::ShiftF3, 3}, {FindKey::F3, 1}};
    for (const auto& step : steps) {
        EXPECT_TRUE(Find.KeyPressed(step.key));
        EXPECT_EQ(step.selected, View.Selected);
    }
    EXPECT_FALSE(Find.KeyPressed(FindKey::Other)) << "the field's own editing";
    EXPECT_TRUE(Find.KeyPressed(FindKey::Escape));
    EXPECT_EQ((std::vector<std::string>{"show", "focus field", "select 1", "select 3", "select 1",
                                        "select 3", "select 1", "focus list"}),
              View.Asked);
}

TEST_F(find_controller, no_match_tints_once_and_keeps_the_selection) {
    Find.SetShown(true);
    View.Selected = 2;
    View.Text = "zzz";
    Find.TextChanged();
    EXPECT_TRUE(Find.NothingFound());
    // Enter on a text without a match must add no second "red" to the log and must not move the
    // selection.
    Find.KeyPressed(FindKey::Enter);
    View.Text = "LAMP";
    Find.TextChanged();
    EXPECT_FALSE(Find.NothingFound());
    View.Text = "";
    Find.TextChanged();
    EXPECT_EQ((std::vector<std::string>{"show", "red", "plain", "select 2"}), View.Asked);
    EXPECT_EQ(2, View.Selected);
}

TEST_F(find_controller, leaves_the_turn_after_showing_to_the_lists_first_paint) {
    Find.SetShown(true);
    EXPECT_EQ(2, RunSlices()) << "the first turn only asks for the next; four entries take one";
}

TEST_F(find_controller, indexes_in_slices_and_anew_when_the_list_changes) {
    // The fillers follow the four entries of SetUp, so "itm_filler_9999" stands at 4 + 9999 =
    // 10003.
    for (int i = 0; i < 10000; ++i)
        View.Items.Put(View.Items.Count(), "itm_filler_" + std::to_string(i));
    Find.SetShown(true);
    EXPECT_EQ(1, View.SlicesScheduled) << "the first slice waits for the message loop";
    EXPECT_GE(RunSlices(), 1) << "slices until the list is indexed, then no more asked for";
    View.Text = "filler_9999";
    Find.TextChanged();
    EXPECT_EQ(10003, View.Selected);

    // Replaces entry 0, so the count stays the same and can't give the change away. No slice runs
    // before the search either.
    View.Items.Put(0, platform::Utf8ToAnsi("itm_new 新"));
    View.Text = "新";
    Find.TextChanged();
    EXPECT_EQ(0, View.Selected) << "a changed list is indexed anew before a search";
    Find.SetShown(true);
    EXPECT_EQ(1, View.SlicesScheduled) << "showing it again starts the slices over";
}

TEST(list_finder, indexes_on_demand_and_follows_the_revision) {
    window::EntryList list;
    list.Assign({"itm_a", "itm_b", "itm_ab"});
    window::ListFinder finder;
    finder.Restart(list.Revision());
    EXPECT_FALSE(finder.IndexMore(list, list.Revision())) << "three entries: one slice";
    EXPECT_EQ(2, finder.Find(list, list.Revision(), "ab", -1, 0));
    // The last two arguments are the position to start from and the direction. Going on from 1,
    // the match at 1 itself is passed over and "itm_ab" at 2 is found; with -1 the search goes
    // back from 2 to 1.
    EXPECT_EQ(2, finder.Find(list, list.Revision(), "b", 1, +1));
    EXPECT_EQ(1, finder.Find(list, list.Revision(), "b", 2, -1));
    EXPECT_EQ(-1, finder.Find(list, list.Revision(), "c", 0, 0));
    list.Put(0, "itm_c");
    // Neither Restart nor IndexMore is called after the Put; the newer revision alone makes Find
    // index again. The search starts at 1 and the match is at 0, so it also has to wrap.
    EXPECT_EQ(0, finder.Find(list, list.Revision(), "c", 1, 0)) << "on from the top, anew";
}

TEST_F(find_controller, a_text_that_matches_nothing_puts_the_list_back_where_the_find_began) {
    Find.SetShown(true);
    RunSlices();
    View.Selected = 2; // the lamp, when the find begins
    // "s" and "sw" match the swords and move the selection off the lamp; "swq" matches nothing,
    // and the selection must go back to 2, not to the last match.
    for (const char* typed : {"s", "sw", "swq"}) {
        View.Text = typed;
        Find.TextChanged();
    }
    EXPECT_TRUE(Find.NothingFound());
    EXPECT_EQ(2, View.Selected) << "not the sword that \"s\" found on the way";
    // The field emptied, a new find begins where the list stands then.
    View.Text = "";
    // The controller has to hear of the empty field to forget the old starting place. Otherwise
    // "zz" would bring back 2 instead of the 1 selected next.
    Find.TextChanged();
    View.Selected = 1;
    View.Text = "zz";
    Find.TextChanged();
    EXPECT_EQ(1, View.Selected);
}
