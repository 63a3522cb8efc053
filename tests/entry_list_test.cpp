// The entry list the list controls share.
#include "TestSupport.h"
#include "TextsOf.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Yield.h"
#include "window/EntryList.h"

using window::EntryList;
using namespace std::chrono_literals;

namespace {

// What a control hears, in order: "clear", "append N" (the new count), "change I".
struct RecordingControl : window::EntryListObserver {
    std::vector<std::string> Heard;
    // Stays -1 until an append is heard, so a notification that never came can't pass for a list
    // of 0 entries.
    int CountWhenHeard = -1;
    const EntryList* List = nullptr;
    void EntriesCleared() override { Heard.push_back("clear"); }
    void EntriesAppended(int count) override {
        Heard.push_back("append " + std::to_string(count));
        // Asks the list itself while the notification is still running, which shows whether the
        // entries were stored before the control was told. List must therefore be set before the
        // first append, as it is null until then.
        CountWhenHeard = List->Count();
    }
    void EntryChanged(int index) override { Heard.push_back("change " + std::to_string(index)); }
};

// Each text differs from the others ("itm_0", "itm_1" and so on), so a slice that is lost, doubled
// or out of place makes the comparison fail.
std::vector<std::string> Numbered(size_t count) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back("itm_" + std::to_string(i));
    return texts;
}

} // namespace

TEST(entry_list, put_get_clear_follow_the_list_rules_and_tell_the_control) {
    RecordingControl control;
    EntryList list(&control);
    // The list takes the control's address and the control needs the list's, so this link is made
    // once both exist, and before the first Put, which makes EntriesAppended read it.
    control.List = &list;
    list.Put(0, "a");
    list.Put(1, "b");
    // An index below the count replaces the entry and is told as "change 0"; the two puts before
    // it hit the count exactly and appended.
    list.Put(0, "c");
    EXPECT_EQ("c", list.Get(0));
    EXPECT_EQ(2, list.Count());
    EXPECT_THROW_MSG(list.Get(2), platform::EListError, "List index out of bounds (2)");
    // With two entries, index 2 would append but 3 would leave a gap, so Put refuses it.
    EXPECT_THROW_MSG(list.Put(3, "x"), platform::EListError, "List index out of bounds (3)");
    EXPECT_THROW_MSG(list.Get(-1), platform::EListError, "List index out of bounds (-1)");
    list.Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ((std::vector<std::string>{"append 1", "append 2", "change 0", "clear"}),
              control.Heard)
        << "a failed put tells nothing";
}

TEST(entry_list, every_change_moves_the_revision_on) {
    EntryList list;
    uint64_t seen = list.Revision();
    // The order matters: the second Put replaces what the first appended, and Clear has the two
    // assigned entries to remove.
    const std::function<void()> changes[] = {[&] { list.Put(0, "a"); }, [&] { list.Put(0, "b"); },
                                             [&] {
                                                 list.Assign({"x", "y"});
                                             },
                                             [&] { list.Clear(); }};
    for (const auto& change : changes) {
        change();
        // Compared with the revision after the previous change, not with the first one, so a
        // single change that leaves it alone is caught.
        EXPECT_GT(list.Revision(), seen);
        seen = list.Revision();
    }
    // The last change emptied the list, and Get(0) needs an entry to read.
    list.Put(0, "a");
    seen = list.Revision();
    list.Get(0);
    shared_test::TextsOf(list);
    EXPECT_EQ(seen, list.Revision()) << "reading changes nothing";
}

TEST(entry_list, assign_fills_in_slices_with_a_yield_after_each) {
    for (size_t count : {0u, 1u, 2u, 300000u}) {
        SCOPED_TRACE(count);
        RecordingControl control;
        EntryList list(&control);
        control.List = &list;
        list.Put(0, "old");
        // Drops the "append 1" of the old entry, so that heard[0] is the first thing Assign tells.
        control.Heard.clear();
        const auto texts = Numbered(count);
        // The hook writes into the control's own log, so the order of appends and yields can be
        // read from one sequence.
        platform::ScopedYieldHook hook([&] { control.Heard.push_back("yield"); });
        list.Assign(texts);
        EXPECT_EQ(texts, shared_test::TextsOf(list));
        // Cleared, then appended a slice at a time, each slice followed by a yield, the last one
        // ending with the list.
        const std::vector<std::string>& heard = control.Heard;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ("clear", heard[0]);
        size_t appended = 0;
        for (size_t i = 1; i < heard.size(); ++i) {
            if (heard[i] == "yield")
                continue;
            // Takes the number after the blank: "append 300000" gives 300000. A second "clear" has
            // no blank, so the whole word would go to stoul, which throws and fails the test.
            const size_t now = std::stoul(heard[i].substr(heard[i].find(' ') + 1));
            // The counts must grow strictly, whatever the slice size. For the empty list this also
            // rules out an "append 0", since 0 is not above the starting 0.
            EXPECT_GT(now, appended) << heard[i];
            appended = now;
            // Stops the test before heard[i + 1] would read past the end when an append is the
            // last thing heard.
            ASSERT_LT(i + 1, heard.size());
            EXPECT_EQ("yield", heard[i + 1]) << "after " << heard[i];
        }
        EXPECT_EQ(count, appended);
        if (count > 0) {
            EXPECT_EQ(static_cast<int>(count), control.CountWhenHeard)
                << "the entries are in place when the control hears of them";
        }
    }
}

TEST(entry_list, type_ahead_matches_from_the_top_what_was_typed_within_half_a_second) {
    EntryList list; // catalogue texts, as the lists hold them
    for (const char* entry : {"1", "7", "42", "itm_Lamp 灯", "ITM_LANCE 骑枪", "Жук", "ＡＢ"})
        list.Put(list.Count(), platform::Utf8ToAnsi(entry));
    // Times are handed to TypeAhead rather than read from a clock, so the test doesn't wait and
    // the pauses are exact.
    const auto start = platform::TimePoint{} + 1h;
    struct Step {
        const char* typed;
        std::chrono::milliseconds at;
        int position;
    } steps[] = {
        {"7", 0ms, 1},      // one character
        {"4", 600ms, 2},    // after a pause: anew
        {"2", 900ms, 2},    // within 500 ms: "42"
        {"x", 1300ms, -1},  // "42x" matches nothing
        {"I", 2000ms, 3},   // anew, case ignored
        {"t", 2100ms, 3},   //
        {"m", 2200ms, 3},   //
        {"_", 2300ms, 3},   //
        {"l", 2400ms, 3},   // "itm_l": the first from the top
        {"A", 2500ms, 3},   //
        {"N", 2600ms, 4},   // "itm_lan"
        {"ж", 4000ms, 5},   // beyond ASCII
        {"ａ", 5000ms, 6},  // full-width letters
        {"骑", 6000ms, -1}, // a name is no beginning
    };
    // The steps build on one another, as the list remembers what was typed. "2" comes 300 ms after
    // "4" and makes "42", at 2; "x" follows 400 ms later and stays in the text though nothing
    // matches; "I" comes 700 ms after that and starts anew.
    for (const Step& step : steps)
        EXPECT_EQ(step.position, list.TypeAhead(step.typed, start + step.at)) << step.typed;
}

TEST(entry_list, prefixes_compare_without_case_but_with_everything_else) {
    struct Case {
        const char* text;
        const char* prefix;
        bool starts;
    } cases[] = {
        {"itm_Lamp", "ITM_l", true},
        {"itm", "itm_", false},
        {"Ωmega", "ω", true},
        {"Жук", "ж", true},
        {"弯刀", "弯", true},
        {"弯刀", "刀", false},
        {"", "", true},
        {"a", "", true},
        {"ß", "SS", false},
    };
    // A prefix longer than the text fails ("itm" against "itm_"), and an empty one fits every text
    // here, even an empty one. Case is ignored beyond ASCII too, but "ß" is not spread out into
    // "SS".
    for (const Case& tested : cases)
        EXPECT_EQ(tested.starts, window::StartsWithIgnoringCase(tested.text, tested.prefix))
            << tested.text << " / " << tested.prefix;
}
