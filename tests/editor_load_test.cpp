// The Load action: the dialog, the catalogues, a load abandoned or closed, its failures.
#include "EditorActionsFixture.h"

#include "editor/Messages.h"
#include "platform/Yield.h"

TEST_F(editor_actions, start_state_and_cancelled_dialog) {
    ExpectState(false, false, true, false, false);
    Window.FileAnswers.push_back(std::nullopt);
    Actions.Run(&EditorActions::Load);
    Actions.Run(&EditorActions::Load);
    // The dialog was offered twice: a cancelled Load leaves the action free to run again, and no
    // name is remembered.
    EXPECT_EQ((Lines{"", ""}), Window.OfferedNames);
    EXPECT_EQ("", State.SavePath);
    ExpectState(false, false, true, false, false);
}

TEST_F(editor_actions, a_load_sets_no_field_and_a_save_releases_its_image) {
    // The cycle through the window, its lists, buttons and box, is the shared scenarios'.
    LoadFile(Save);
    ASSERT_EQ(Lines{}, Window.Errors);
    // The slots' texts count from 1 while list positions count from 0, so slot 96 stands at
    // position 95.
    EXPECT_EQ("1", Window.ListOf(ListId::Slots).Get(0));
    EXPECT_EQ("96", Window.ListOf(ListId::Slots).Get(95));
    EXPECT_EQ(0, Window.ListOf(ListId::Modifiers).Selected);
    EXPECT_EQ(Ansi("imod_plain 普通的 %s"), Window.ListOf(ListId::Modifiers).Get(0));
    EXPECT_EQ(Lines({"", "", ""}), Fields()) << "a load never sets the fields";
    EXPECT_EQ(ListId::Slots, Window.Focused);

    SelectSlot(7);
    Window.ListOf(ListId::Items).Selected = 12;
    Window.ListOf(ListId::Modifiers).Selected = 4;
    Actions.Run(&EditorActions::Modify);
    const Lines expected{"7", Window.ListOf(ListId::Items).Get(12),
                         Window.ListOf(ListId::Modifiers).Get(4)};
    EXPECT_EQ(expected, Fields());
    // Emptied so that the selection has to fill the fields again; what Modify left there would
    // otherwise pass the check by itself.
    Window.Fields.clear();
    SelectSlot(7);
    EXPECT_EQ(expected, Fields()) << "selecting shows the slot as modified";

    // The load has yielded already, so only the difference belongs to the save.
    const int yieldsBefore = Window.Yields;
    Actions.Run(&EditorActions::Save);
    EXPECT_GE(Window.Yields - yieldsBefore, 768) << "the block write yields after every byte";
    ExpectState(false, true, false, false, false);
    EXPECT_EQ(0, State.SaveImage.Size()) << "the image is released";
    Window.Fields.clear();
    // The image is gone by now, so what the selection shows must come from values kept apart from
    // it.
    SelectSlot(7);
    EXPECT_EQ(expected, Fields()) << "selecting still works after the save";
}

TEST_F(editor_actions, load_yields_through_block_and_decode) {
    LoadFile(Save);
    // The 768 of the block, as in the save above, and 96 more, as many as there are slots.
    EXPECT_GE(Window.Yields, 768 + 96);
}

TEST_F(editor_actions, abandoned_load_then_a_second_module) {
    // Without a name table the Demo load is abandoned after its item entries were stored.
    fs::remove_all(Game / "Modules/Demo/languages");
    // A second module with fewer items, whose save is another file.
    WriteText(Game / "Modules/Two/item_kinds1.txt", " itm_a 1\r\n itm_b 1\r\n");
    WriteText(Game / "Modules/Two/languages/cnt/item_kinds.csv",
              "itm_b|B\r\nitm_b_pl|Bs\r\n\xE5\x90\x8D");
    const std::string second = Game / "Savegames/Two/s.sav";
    // One pair of item and modifier for each slot, from slot 1 on: slot 2 holds item 2, a position
    // that the second module's two items do not reach.
    WriteBytes(second, demo::MakeDemoSave({{1, 2}, {2, 3}}));

    LoadFile(Save);
    EXPECT_EQ(Lines{}, Window.Errors);
    EXPECT_EQ(Lines{}, Window.Messages);
    // An abandoned load reports nothing and leaves the loading label shown.
    ExpectState(true, false, true, false, false);
    const int demoItems = int(demo::DemoItems().size());
    ASSERT_EQ(demoItems, Window.ListOf(ListId::Items).Count());
    EXPECT_EQ("itm_long_sword ", Window.ListOf(ListId::Items).Get(1));

    LoadFile(second);
    EXPECT_EQ(Lines{}, Window.Errors);
    ExpectState(false, true, false, true, true);
    EXPECT_EQ(second, State.SavePath);
    EXPECT_EQ(int32_t(demo::DemoAnchorOffset), State.AnchorOffset);
    EXPECT_EQ("2", ItemText(2));
    auto& items = Window.ListOf(ListId::Items);
    ASSERT_EQ(demoItems, items.Count());
    // Positions 0 and 1 are overwritten and the table names itm_b only; position 2 is still
    // Demo's.
    EXPECT_EQ((Lines{"itm_a ", "itm_b B", "itm_round_shield "}),
              Lines(items.Texts.begin(), items.Texts.begin() + 3))
        << "the new entries, then the tail of the abandoned attempt";

    // The entries past the second module's own are the first one's: no slot may take them.
    auto& modifiers = Window.ListOf(ListId::Modifiers);
    // Taken before the extra entry is added, so it is the module's own count and also the position
    // of that extra entry.
    const int modifierCount = modifiers.Count();
    modifiers.Texts.push_back("imod_from_before ");
    Window.ListOf(ListId::Slots).Selected = 0;
    // Positions count from 0, so a position equal to the count is the first one refused. Each case
    // pairs one stale position with a valid one, so that a single check has to catch it.
    const struct {
        int item, modifier;
        std::string error;
    } refused[] = {
        {2, 0, StaleEntryMessage("物品", 2, 2)},
        {0, modifierCount, StaleEntryMessage("前缀", modifierCount, modifierCount)},
    };
    for (const auto& c : refused) {
        Window.Errors.clear();
        items.Selected = c.item;
        modifiers.Selected = c.modifier;
        Actions.Run(&EditorActions::Modify);
        EXPECT_EQ(Lines{c.error}, Window.Errors);
        // A refusal has to leave both values of slot 1 alone, including the one whose own position
        // was valid.
        EXPECT_EQ("1", ItemText(1));
        EXPECT_EQ("2", ModifierText(1));
    }
    // The loop compares with whatever StaleEntryMessage builds; this line fixes the wording
    // itself.
    EXPECT_EQ("物品位置 2 不属于本次载入的模组 (它的物品列表共 2 项)", refused[0].error);
    // Item 1 is the last of two and the modifier is the last one before the added entry: the
    // highest positions still accepted.
    items.Selected = 1;
    modifiers.Selected = modifierCount - 1;
    Actions.Run(&EditorActions::Modify);
    EXPECT_EQ(std::to_string(modifierCount - 1), ModifierText(1))
        << "the module's own last entries are taken";
    // Slot 2 holds item 2, which this module has no entry for: its list follows to nothing,
    // never to the earlier attempt's entry that stands there.
    SelectSlot(2);
    EXPECT_EQ(-1, items.Selected);
    EXPECT_EQ(3, modifiers.Selected);

    Actions.Run(&EditorActions::Save);
    // Compares the whole file: slot 1 has the new modifier, and slot 2 still holds item 2,
    // although the list had no entry to show for it.
    EXPECT_EQ(demo::MakeDemoSave({{1, modifierCount - 1}, {2, 3}}), ReadBytes(second));
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
}

TEST_F(editor_actions, load_failures) {
    // Fails at three depths. The file of 23 bytes fails with the label still hidden, the other two
    // with it shown. The path is set in each case, even for a file that does not exist.
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes; // empty name: no file written
        std::string error;
        bool labelShown;
    } cases[] = {
        {"missing.sav", {}, "Stream read error", true},
        {"short.sav", std::vector<uint8_t>(23, 1), "Stream read error", false},
        {"early.sav", testing_support::MakeSave(5000, 100), "Stream read error", true},
    };
    for (const auto& c : cases) {
        // The case before may have left the label shown, which would fail the check for
        // "short.sav".
        Window.LoadingLabelVisible = false;
        Window.Errors.clear();
        const std::string path = Game / c.name;
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        LoadFile(path);
        EXPECT_EQ(Lines{c.error}, Window.Errors) << c.name;
        EXPECT_EQ(path, State.SavePath) << c.name;
        ExpectState(c.labelShown, false, true, false, false);
    }
    // Left by the last case: its anchor was found at 100 before the read failed, and the failure
    // does not reset it.
    EXPECT_EQ(100, State.AnchorOffset);

    Window.Errors.clear();
    // The folder stays, so the error is about a missing file, not a missing folder.
    fs::remove(Game / "Modules/Demo/item_kinds1.txt");
    LoadFile(Save);
    EXPECT_EQ(Lines{"Cannot open file \"" + (Game / "Modules/Demo/item_kinds1.txt") + "\". " +
                    platform::SystemErrorText(platform::SystemError::NoSuchFile)},
              Window.Errors);
    ExpectState(true, false, true, false, false);
}

TEST_F(editor_actions, input_during_a_load_is_ignored) {
    Window.FileAnswers.push_back(Save);
    Window.FileAnswers.push_back(Save); // would be used by a second Load
    // Runs inside the load's own yields, so each of these actions is asked for while the first one
    // is still running.
    Window.DuringYield = [&] {
        Actions.Run(&EditorActions::Load);
        Actions.Run(&EditorActions::Save);
        Actions.Run(&EditorActions::SelectSlot);
    };
    Actions.Run(&EditorActions::Load);
    // A second Load that got through would have offered another name and used up the second
    // answer.
    EXPECT_EQ(1u, Window.OfferedNames.size()) << "the second Load never asked for a file";
    EXPECT_EQ(Lines{}, Window.Errors);
    EXPECT_EQ(Lines{}, Window.Messages);
    ExpectState(false, true, false, true, true);
}

TEST_F(editor_actions, a_close_during_a_load_ends_it_at_the_next_yield) {
    Window.FileAnswers.push_back(Save);
    // The window may not close while an action runs: the request is refused but remembered, and
    // the window is closed once the load has ended.
    Window.DuringYield = [&] { EXPECT_FALSE(Actions.RequestClose()); };
    Actions.Run(&EditorActions::Load);
    EXPECT_EQ(1, Window.Yields) << "no step of the load ran on after the close";
    EXPECT_EQ(1, Window.Closes);
    EXPECT_EQ(Lines{}, Window.Errors) << "an ended load says nothing";
    ExpectState(true, false, true, false, false);
    // With no action running, the same request is granted at once.
    EXPECT_TRUE(Actions.RequestClose());
}

TEST_F(editor_actions, a_close_during_the_read_of_a_large_save_ends_the_load_there) {
    // 8 MiB with the anchor at 6 MiB, so the read takes several steps with a yield among them.
    WriteBytes(Save, testing_support::MakeSave(8 << 20, 6 << 20)); // read a megabyte at a time
    bool whileRead = false;
    Window.DuringYield = [&] {
        // The image is still empty at this yield, which shows that the read has not finished. The
        // load ends here, so no later yield overwrites the answer.
        whileRead = State.SaveImage.Size() == 0;
        EXPECT_FALSE(Actions.RequestClose());
    };
    LoadFile(Save);
    EXPECT_TRUE(whileRead) << "the first yield comes while the file is read";
    EXPECT_EQ(1, Window.Yields) << "and the close ends the load there";
    EXPECT_EQ(1, Window.Closes);
    // The part already read is dropped, not kept as a shortened image.
    EXPECT_EQ(0, State.SaveImage.Size());
}

TEST_F(editor_actions, an_action_begins_its_first_time_slice_as_it_starts) {
    // It starts from the message loop, which has just run: a short action gives it no turn.
    testing_support::SetClock clock;
    platform::LoopRan();
    clock.Advance(std::chrono::seconds(1)); // the loop's last turn through a yield, long ago
    // One second after the last recorded turn of the loop. If Run did not record a new one as it
    // starts, the action would see the old time, which is earlier than this, and the check would
    // fail.
    const platform::TimePoint before = platform::Now();
    platform::TimePoint seen{};
    Actions.Run([&] { seen = platform::LastLoopRun(); });
    EXPECT_GE(seen, before);
}
