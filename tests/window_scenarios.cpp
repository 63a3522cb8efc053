// What both windows do, written once and run against each toolkit's window.
#include "WindowScenarios.h"

#include "demo/DemoGame.h"
#include "editor/EditorActions.h"
#include "editor/Messages.h"
#include "platform/Ansi.h"
#include "savefile/PlayerRecord.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"
#include "window/Colours.h"
#include "window/TableControl.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace window_test {

// The demo game is written before the window opens, because Open is handed the folder it lies in.
// GoogleTest builds a new fixture for each test, so a test starts with an open window that has
// loaded nothing and a demo save that no other test has edited.
void WindowTest::SetUp() {
    demo::WriteDemoGame(testing_support::NativePath(Game.Folder()));
    Window->Open(Game.Folder());
}

// Swaps the demo game in the test folder for the real one and returns the path of the copied save.
// The window is already open by then, so a test calls this before its Load. The real data must be
// present: the callers check HasGameData and skip first.
std::string WindowTest::RealSave(const std::string& name) {
    namespace fs = std::filesystem;
    using testing_support::NativePath;
    const fs::path game = NativePath(Game.Folder());
    const fs::path data = NativePath(testing_support::GameDataFolder());
    // Whatever the demo put under Modules goes first, so that Base is the one module left. Copying
    // over it would leave the demo's files beside the real ones.
    fs::remove_all(game / "Modules");
    testing_support::CopyTree(data / "Data", game / "Data");
    testing_support::CopyTree(data / "Modules" / "Base", game / "Modules" / "Base");
    fs::create_directories(game / "Savegames" / "Base");
    const std::string save = Game / ("Savegames/Base/" + name);
    // Written anew: the fixture is read-only, which a copy would keep.
    testing_support::WriteBytes(
        save, testing_support::ReadBytes(testing_support::GameData("Savegames/Base/" + name)));
    return save;
}

namespace {

using testing_support::ReadBytes;
using window::BoxIcon;
using Texts = std::vector<std::string>;
using window::layout::Spec;

// Adds nothing to WindowTest. It gives these tests a suite name of their own, while SetUp, Load,
// Save, Dialogs and Window come from the base.
class window_scenarios : public WindowTest {};

TEST_F(window_scenarios, start_state_and_every_control_as_the_table_gives_it) {
    EXPECT_EQ(window::layout::WindowCaption, Window->Title());
    for (const auto& control : window::layout::Controls) {
        SCOPED_TRACE(control.Name);
        EXPECT_EQ(control.ShownAtStart, Window->Visible(control.Id));
        // The continue passes over the caption check below as well as the place check, so an
        // AutoSize control is compared here by its visibility alone.
        if (control.AutoSize || control.Kind == window::layout::ControlKind::Table)
            continue; // sized to its caption in its font once shown, or to the window
        // The table's numbers are unscaled. Left, top, width and height are scaled one by one, as
        // the window has to do it too if the places are to agree to the pixel.
        const Place expected{Window->Scaled(control.Left), Window->Scaled(control.Top),
                             Window->Scaled(control.Width), Window->Scaled(control.Height)};
        EXPECT_EQ(expected, Window->PlaceOf(control.Id));
        if (control.Kind == window::layout::ControlKind::Label ||
            control.Kind == window::layout::ControlKind::Button) {
            EXPECT_EQ(control.Caption, Window->Text(control.Id));
        }
    }
    EXPECT_TRUE(Window->Enabled(ControlId::Button1));
    EXPECT_FALSE(Window->Enabled(ControlId::Button2));
    EXPECT_FALSE(Window->Enabled(ControlId::Button3));

    // Only the Load button and the three boxes take the focus before a load.
    Window->Focus(ControlId::Button1);
    std::vector<std::optional<ControlId>> chain;
    // Four controls take the focus, and the fifth reading shows the chain closing on Button1
    // again. The focus is read before Tab is pressed, so the first entry is the starting control.
    // Tab goes to whichever control has the focus, so one of them must have it at each step.
    for (int i = 0; i < 5; ++i) {
        chain.push_back(Window->Focused());
        Window->Press(*Window->Focused(), Key::Tab);
    }
    const std::vector<std::optional<ControlId>> expected{ControlId::Button1, ControlId::Edit1,
                                                         ControlId::Edit2, ControlId::Edit3,
                                                         ControlId::Button1};
    EXPECT_EQ(expected, chain);
}

TEST_F(window_scenarios, after_a_load_tab_follows_the_tab_chain_without_the_find_box) {
    Load(Save);
    // The expected order is the layout's own chain with the disabled controls left out, so a
    // control that moves in the layout table moves here too. The count below is what pins down how
    // many remain.
    std::vector<ControlId> expected; // Load is disabled by now
    for (ControlId id : window::layout::TabChain())
        if (Window->Enabled(id))
            expected.push_back(id);
    // An ASSERT and not an EXPECT, since the loop below divides by this size and starts from
    // expected[0]: an empty list must end the test here.
    ASSERT_EQ(9u, expected.size()); // the amount field is off with no slot selected
    Window->Focus(expected[0]);
    // Runs one step past the end: with nine controls, step 9 gives 9 % 9 = 0, so the focus has to
    // be back on the first.
    for (size_t i = 0; i <= expected.size(); ++i) {
        EXPECT_EQ(expected[i % expected.size()], Window->Focused()) << "step " << i;
        Window->Press(*Window->Focused(), Key::Tab);
    }
}

TEST_F(window_scenarios, load_select_modify_save_cycle) {
    Load(Save);
    // GoogleTest evaluates the text after << only when the check fails, which here means that
    // there is a box, so Boxes[0] is read only when it exists. The same form is used in the tests
    // below.
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    EXPECT_TRUE(Window->Visible(ControlId::ListBox2));
    EXPECT_FALSE(Window->Visible(ControlId::Label4));
    EXPECT_FALSE(Window->Enabled(ControlId::Button1));
    EXPECT_EQ(96, Window->Entries(ControlId::ListBox2).Count());
    // A load leaves the slot list without a selection, while the item list starts on entry 0. Code
    // that reads the selected slot must therefore expect -1 straight after a load.
    EXPECT_EQ(-1, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ(0, Window->Selected(ControlId::ListBox1));
    EXPECT_EQ("itm_long_sword 长剑", Shown(ControlId::ListBox1, 1));

    // Slot 3 holds item 3 with modifier 8.
    Window->ClickEntry(ControlId::ListBox2, 2);
    EXPECT_EQ((Texts{"3", Shown(ControlId::ListBox1, 3), Shown(ControlId::ListBox3, 8)}),
              FieldTexts());
    Window->ClickEntry(ControlId::ListBox1, 5);
    Window->ClickEntry(ControlId::ListBox3, 2);
    // The picks reach the slot only with this press. The two clicks before it move the selections
    // in the lists, and the fields are then read back to see what the slot took.
    Window->Click(ControlId::Button2);
    EXPECT_EQ((Texts{"3", Shown(ControlId::ListBox1, 5), Shown(ControlId::ListBox3, 2)}),
              FieldTexts());

    // Read before the press, because saving replaces these bytes. They are compared with the
    // backup at the end.
    const auto before = ReadBytes(Save);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    EXPECT_EQ(Window->ApplicationTitle(), Dialogs.Boxes[0].Title);
    EXPECT_EQ(BoxIcon::None, Dialogs.Boxes[0].Icon);
    EXPECT_EQ(Texts{"OK"}, Dialogs.Boxes[0].Buttons);
    // With the save written, both buttons go off again. A failed or declined save leaves them on,
    // as later tests check.
    EXPECT_FALSE(Window->Enabled(ControlId::Button2));
    EXPECT_FALSE(Window->Enabled(ControlId::Button3));
    // The expected file is built whole from the slot list and compared byte for byte, so a stray
    // change anywhere else in the save fails too, not just a wrong slot 3.
    auto contents = demo::DemoSlots();
    contents[2] = {5, 2};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save));
    EXPECT_EQ(before, ReadBytes(Save + ".bak"));
}

TEST_F(window_scenarios, keyboard_and_type_ahead_run_select_slot) {
    // Typed characters join into one search text until a pause, so the test holds the clock and
    // can make that pause pass without waiting for it.
    testing_support::SetClock clock;
    Load(Save);
    const ControlId slots = ControlId::ListBox2;
    Window->Focus(slots);
    EXPECT_EQ(-1, Window->Selected(slots)) << "the focus selects nothing";
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "and runs no click: " << Dialogs.Boxes[0].Text;
    // The fields are filled by the slot list's click handler. Reading Edit1 after a typed
    // character or an arrow key shows that the handler ran for the keyboard as it does for the
    // mouse.
    Window->Type(slots, "7");
    EXPECT_EQ(6, Window->Selected(slots));
    EXPECT_EQ("7", FieldTexts()[0]);
    Window->Press(slots, Key::Down);
    EXPECT_EQ("8", FieldTexts()[0]);
    Window->Press(slots, Key::End);
    EXPECT_EQ("96", FieldTexts()[0]);
    Window->Press(slots, Key::Home);
    EXPECT_EQ("1", FieldTexts()[0]);
    // Without the pause the digits could count as going on from the 7 typed before, and no slot
    // starts with 742.
    clock.Advance(std::chrono::milliseconds(600)); // the typed text starts anew
    Window->Type(slots, "42");
    EXPECT_EQ("42", FieldTexts()[0]);
    // The search text is now 42x, which no entry starts with. The selection stays on position 41,
    // slot 42, and does not fall back to none.
    Window->Type(slots, "x");
    EXPECT_EQ(41, Window->Selected(slots)) << "no entry: the selection stays";

    // Selecting by program runs nothing.
    Window->SetText(ControlId::Edit1, "");
    Window->Select(slots, 10);
    EXPECT_EQ("", FieldTexts()[0]);
}

TEST_F(window_scenarios, errors_are_shown_with_the_full_stop_rule_and_the_window_stays_usable) {
    Load(Game / "missing.sav");
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ("Stream read error.", Dialogs.Boxes[0].Text);
    EXPECT_EQ(BoxIcon::Stop, Dialogs.Boxes[0].Icon);
    EXPECT_EQ(Window->ApplicationTitle(), Dialogs.Boxes[0].Title);
    // Label4 comes on when a load begins and goes off when one completes. Still visible here, it
    // tells an abandoned load from a finished one, and from a cancelled dialog, after which it was
    // never shown.
    EXPECT_TRUE(Window->Visible(ControlId::Label4)) << "load abandoned";

    // A second load in the same window shows that the failed one left Button1 usable. The dialog
    // is handed the failed name as its start, so a name is remembered when it is given and not
    // when its load succeeds.
    Load(Save);
    EXPECT_EQ((Texts{"", Game / "missing.sav"}), Dialogs.FileDialogStarts)
        << "the dialog starts from the name it last gave";
    // Boxes gathers over the whole test and is not emptied between steps. The count of 1 is still
    // the first load's error, so the second load showed nothing, and the next box gets index 1.
    EXPECT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_TRUE(Window->Visible(ControlId::ListBox2));
    // The empty quotes in the message are the slot number field, which holds no text while no slot
    // is selected.
    Window->Click(ControlId::Button2); // no slot selected
    ASSERT_EQ(2u, Dialogs.Boxes.size());
    EXPECT_EQ("'' is not a valid integer value.", Dialogs.Boxes[1].Text);
}

TEST_F(window_scenarios, a_cancelled_dialog_changes_nothing) {
    // Prepared before the click, because the click runs the dialog to its end before it returns.
    // The answers to message boxes further down are set up in the same order.
    Dialogs.CancelFile();
    Window->Click(ControlId::Button1);
    EXPECT_EQ(1u, Dialogs.FileDialogStarts.size());
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(Window->Enabled(ControlId::Button1));
    EXPECT_FALSE(Window->Visible(ControlId::Label4));
}

TEST_F(window_scenarios, a_save_changed_since_the_load_is_asked_about) {
    Load(Save);
    auto bytes = ReadBytes(Save);
    // One byte more is enough to make the file differ from what was loaded, and it stays
    // recognisable: it must still be there after No and be gone after Yes.
    bytes.push_back(0);
    testing_support::WriteBytes(Save, bytes);
    Dialogs.Answer(window::BoxAnswer::No);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::ChangedOnDiskQuestion, Dialogs.Boxes[0].Text);
    EXPECT_EQ(BoxIcon::Question, Dialogs.Boxes[0].Icon);
    EXPECT_EQ((Texts{"Yes", "No"}), Dialogs.Boxes[0].Buttons);
    EXPECT_EQ(Window->ApplicationTitle(), Dialogs.Boxes[0].Title);
    // No ends this attempt and nothing else. Both buttons stay on, so the same edits can be saved
    // later, and the file keeps the added byte.
    EXPECT_TRUE(Window->Enabled(ControlId::Button2));
    EXPECT_TRUE(Window->Enabled(ControlId::Button3));
    EXPECT_EQ(bytes, ReadBytes(Save));

    Dialogs.Answer(window::BoxAnswer::Yes);
    Window->Click(ControlId::Button3);
    // The question comes again, as box 1, because the file on disk still differs, and the message
    // that it was saved is box 2. The result lacks the added byte: what is written comes from the
    // loaded save and not from the file as it now stands.
    ASSERT_EQ(3u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[2].Text);
    EXPECT_EQ(demo::MakeDemoSave(demo::DemoSlots()), ReadBytes(Save));
}

TEST_F(window_scenarios, a_second_load_during_a_load_starts_nothing_and_a_close_ends_it) {
    bool heldBack = false;
    // The callback has to be in place before Load, which returns only when the load is over. It
    // runs in the middle of that load, when the window next handles its messages. heldBack starts
    // false, so a callback that never ran fails the test as well.
    Window->AtNextTurn([&] {
        Window->Click(ControlId::Button1);
        Window->Close();
        heldBack = Window->IsOpen();
    });
    Load(Save);
    EXPECT_EQ(1u, Dialogs.FileDialogStarts.size()) << "the second press started nothing";
    EXPECT_TRUE(heldBack) << "the close waits for the load's next yield";
    EXPECT_FALSE(Window->IsOpen()) << "and then the window closed";
    // The close is noticed at the load's next yield, and the item list is filled later than that.
    // No entries therefore means that the load stopped early and did not run on behind a closed
    // window.
    EXPECT_EQ(0, Window->Entries(ControlId::ListBox1).Count())
        << "the load ended there, before its catalogue";
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "without a word";
}

TEST_F(window_scenarios, return_presses_the_focused_button) {
    Window->Focus(ControlId::Button1);
    // The file dialog is the visible effect of Button1, so one recorded start means that Return
    // counted as exactly one press.
    Window->Press(ControlId::Button1, Key::Return);
    EXPECT_EQ(1u, Dialogs.FileDialogStarts.size());
}

TEST_F(window_scenarios, find_box_selects_by_any_part_of_an_entry) {
    EXPECT_FALSE(Window->Visible(ControlId::Edit4)) << "hidden until a load completes";
    // Before a load the find field is hidden, and the shortcut must not put the focus into a
    // control that cannot be seen.
    Window->Press(ControlId::Button1, Key::F, Held::Control);
    EXPECT_NE(ControlId::Edit4, Window->Focused());

    Load(Save);
    ASSERT_TRUE(Window->Visible(ControlId::Edit4));
    EXPECT_TRUE(Window->Enabled(ControlId::Edit4));
    Window->Focus(ControlId::ListBox2);
    Window->Press(ControlId::ListBox2, Key::F, Held::Control);
    ASSERT_EQ(ControlId::Edit4, Window->Focused());

    // A marker: a click handler that ran during the searches below would write a slot number over
    // it.
    Window->SetText(ControlId::Edit1, "unchanged");
    const ControlId items = ControlId::ListBox1;
    // The search moves the selection in the item list, which has entries 0 to 15. It goes from 0
    // to 1 on typing, to 15 on Return, round the end to 1 on F3, and back round the start to 15 on
    // Shift+F3.
    Window->Type(ControlId::Edit4, "剑"); // 长剑 at 1, 巨剑 at 15
    EXPECT_EQ(1, Window->Selected(items));
    Window->Press(ControlId::Edit4, Key::Return);
    EXPECT_EQ(15, Window->Selected(items));
    Window->Press(ControlId::Edit4, Key::F3);
    EXPECT_EQ(1, Window->Selected(items)) << "on from the top";
    Window->Press(ControlId::Edit4, Key::F3, Held::Shift);
    EXPECT_EQ(15, Window->Selected(items));
    EXPECT_EQ("unchanged", FieldTexts()[0]) << "a selection by program runs no click";

    Window->Press(ControlId::Edit4, Key::F, Held::Control); // all its text selected: typed over
    // Typed in capitals, yet found in itm_long_sword: the search takes no notice of case. It also
    // matches inside an entry, unlike the slot list's type-ahead, which goes by how an entry
    // starts.
    Window->Type(ControlId::Edit4, "LONG_SWORD");
    EXPECT_EQ(1, Window->Selected(items));
    EXPECT_FALSE(Window->NothingFound());
    // These letters go on after LONG_SWORD, so the text as a whole matches nothing. The selection
    // then returns to entry 0, where the first of these searches started, and not to entry 1, the
    // last one found.
    Window->Type(ControlId::Edit4, "zzz");
    EXPECT_TRUE(Window->NothingFound());
    EXPECT_EQ(0, Window->Selected(items)) << "back where it stood when the find began";
    EXPECT_EQ(16, Window->Entries(items).Count()) << "nothing is hidden";

    // Escape leads to the item list, where the found entry is, although the find field was entered
    // from the slot list.
    Window->Press(ControlId::Edit4, Key::Escape);
    EXPECT_EQ(items, Window->Focused());
}

TEST_F(window_scenarios, a_real_save_shows_chinese_names_and_saves_an_edit_exactly) {
    // Must come before RealSave, which copies from that folder. A machine without the game skips
    // the test and does not fail it.
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    const std::string save = RealSave("sg00.sav");
    const auto original = ReadBytes(save);

    Load(save);
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    const platform::TStrings& items = Window->Entries(ControlId::ListBox1);
    // Looks for the first entry that starts with the identifier. The space in the searched text
    // ends the identifier, so a longer one with the same beginning does not match. The number
    // found depends on the game's data, so it is looked up and not written down.
    int scimitar = -1;
    for (int i = 0; i < items.Count() && scimitar < 0; ++i)
        if (items.Get(i).rfind("itm_scimitar ", 0) == 0)
            scimitar = i;
    ASSERT_GE(scimitar, 0);
    EXPECT_EQ("itm_scimitar 弯 刀", Shown(ControlId::ListBox1, scimitar));

    Window->ClickEntry(ControlId::ListBox2, 0);
    Window->ClickEntry(ControlId::ListBox1, scimitar);
    Window->ClickEntry(ControlId::ListBox3, 2);
    Window->Click(ControlId::Button2);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);

    // Slot 1 alone changed, to the scimitar's number in bytes 0 and 1 (its old amount gone) and
    // modifier 2; every other slot keeps the game's bytes, amounts and hit points included.
    platform::TMemoryStream image;
    // The anchor is a fixed point in the save, and slot 1 starts AnchorLead bytes before it. It is
    // looked up in the backup, which is checked below to equal the original, so the offset can be
    // used on the original's bytes.
    const int32_t anchor = savefile::FindInventoryAnchor(save + ".bak", image);
    const auto slot1 = static_cast<std::ptrdiff_t>(anchor - savefile::AnchorLead);
    // If slot 1 already held a scimitar, the edit would say nothing about the item number, so the
    // test stops. The number is stored low byte first: the second byte is shifted up by 8 and
    // joined to the first.
    ASSERT_NE(scimitar,
              original[static_cast<size_t>(slot1)] | original[static_cast<size_t>(slot1) + 1] << 8);
    auto expected = original;
    // The whole 8-byte record: the item number in bytes 0 and 1, low byte first, the amount in
    // bytes 4 and 5, and the modifier in byte 7. The zeros matter, as an amount left from the old
    // item would fail the comparison.
    const uint8_t written[] = {static_cast<uint8_t>(scimitar & 0xFF),
                               static_cast<uint8_t>(scimitar >> 8),
                               0,
                               0,
                               0,
                               0,
                               0,
                               2};
    std::copy(std::begin(written), std::end(written), expected.begin() + slot1);
    EXPECT_EQ(expected, ReadBytes(save));
    EXPECT_EQ(original, ReadBytes(save + ".bak"));
}

// How an entry is drawn: pixels of anything but its background, and pixels in the mark colour.
struct EntryLook {
    int Ink = 0, Marked = 0;
};
// Takes the commonest colour for the background, which holds as long as the text covers less of
// the entry than the space around it. Comparing against the image itself keeps the counts
// independent of the theme.
EntryLook LookOf(const EntryImage& image) {
    const uint32_t background = shared_test::CommonestColour(image.Pixels);
    // A pixel is read as red, green and blue from bits 16, 8 and 0. Each channel may be up to 24
    // away from the wanted colour, because smoothed letter edges are rarely drawn in the exact
    // colour.
    const auto near = [](uint32_t pixel, const window::Colour& colour) {
        const auto channel = [pixel](int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
        return std::abs(channel(16) - colour.Red) <= 24 &&
               std::abs(channel(8) - colour.Green) <= 24 &&
               std::abs(channel(0) - colour.Blue) <= 24;
    };
    EntryLook look;
    for (uint32_t pixel : image.Pixels) {
        // Smoothed edges count as ink as well, so the number is good for comparing two drawings of
        // the same text, such as plain and bold, and not as an exact size.
        look.Ink += pixel != background;
        look.Marked += near(pixel, window::MarkedColour);
    }
    return look;
}

TEST_F(window_scenarios, undo_and_redo_by_key_with_changed_slots_marked) {
    Load(Save);
    // Drawn before any edit and with no slot selected, as the measure for the bold drawing below.
    // Slot 3 is not selected then either, so the two differ by the mark and not by a selection.
    const EntryLook plain = LookOf(Window->DrawnEntry(ControlId::ListBox2, 2));
    ASSERT_GT(plain.Ink, 0);
    EXPECT_EQ(0, plain.Marked);
    // Picks no modifier, so the slot keeps its own. Slot 3 goes from {3, 8} to {5, 8} and slot 7
    // from {7, 3} to {9, 3}, and each call makes one undo step.
    const auto modify = [this](int slotPosition, int item) {
        Window->ClickEntry(ControlId::ListBox2, slotPosition);
        Window->ClickEntry(ControlId::ListBox1, item);
        Window->Click(ControlId::Button2);
    };
    modify(2, 5); // slot 3
    modify(6, 9); // slot 7
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;

    // Undo takes back the last edit, slot 7's, and brings that slot's numbers back into the
    // fields. Slot 3's edit is still in force, so the two rows can be compared for the mark.
    Window->Press(ControlId::ListBox2, Key::Z, Held::Control);
    EXPECT_EQ(6, Window->Selected(ControlId::ListBox2)) << "the restored slot is selected";
    EXPECT_EQ((Texts{"7", Shown(ControlId::ListBox1, 7), Shown(ControlId::ListBox3, 3)}),
              FieldTexts());
    const EntryLook changed = LookOf(Window->DrawnEntry(ControlId::ListBox2, 2));
    EXPECT_GT(changed.Marked, 0) << "slot 3 is still changed";
    EXPECT_GT(changed.Ink, plain.Ink) << "and drawn in bold";
    EXPECT_EQ(0, LookOf(Window->DrawnEntry(ControlId::ListBox2, 6)).Marked)
        << "slot 7 is as loaded, and selected";
    // Slot 5 was never edited. It shows that the mark goes to the changed slot and not to the list
    // as a whole.
    EXPECT_EQ(0, LookOf(Window->DrawnEntry(ControlId::ListBox2, 4)).Marked);
    EXPECT_EQ(Shown(ControlId::ListBox2, 2), "3") << "the entry's text stays the slot number";
    // The tip names what the slot held when it was loaded, item 3 with modifier 8 and a full
    // stack, and not what it holds now. An unchanged slot has no such tip.
    EXPECT_EQ("载入时：" + Shown(ControlId::ListBox1, 3) + " / " + Shown(ControlId::ListBox3, 8) +
                  "，数量 50 / 50",
              Window->TipOver(ControlId::ListBox2, 2));
    EXPECT_EQ("", Window->TipOver(ControlId::ListBox2, 6));

    // In the find field the keys act on its text, and the history stays as it is.
    Window->Focus(ControlId::Edit4);
    Window->Type(ControlId::Edit4, "zq");
    // Here the key takes back typing. Had it reached the edit history, slot 3's change would be
    // undone and the fields would show slot 3 in place of slot 7.
    Window->Press(ControlId::Edit4, Key::Z, Held::Control);
    EXPECT_NE("zq", Window->Text(ControlId::Edit4));
    EXPECT_EQ((Texts{"7", Shown(ControlId::ListBox1, 7), Shown(ControlId::ListBox3, 3)}),
              FieldTexts());

    // The history answers to the keys from the lists and from Edit1 too, not just from the list
    // where the edit was made. Redo then replays the steps oldest first: slot 3 by Ctrl+Y, slot 7
    // by Ctrl+Shift+Z.
    Window->Press(ControlId::ListBox1, Key::Z, Held::Control);
    EXPECT_EQ(2, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ("", Window->TipOver(ControlId::ListBox2, 2));
    Window->Press(ControlId::Edit1, Key::Y, Held::Control);
    EXPECT_EQ((Texts{"3", Shown(ControlId::ListBox1, 5), Shown(ControlId::ListBox3, 8)}),
              FieldTexts());
    Window->Press(ControlId::ListBox2, Key::Z, Held::ControlShift);
    EXPECT_EQ(6, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ((Texts{"7", Shown(ControlId::ListBox1, 9), Shown(ControlId::ListBox3, 3)}),
              FieldTexts());
    EXPECT_NE("", Window->TipOver(ControlId::ListBox2, 6));

    // Saved after both steps were redone, so the file has to hold both edits. An undo or redo that
    // changed just the display would be found out here.
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    auto slots = demo::DemoSlots();
    slots[2] = {5, 8}; // each modifier as loaded: only the items were picked
    slots[6] = {9, 3};
    EXPECT_EQ(demo::MakeDemoSave(slots), ReadBytes(Save));
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {

TEST_F(window_scenarios, copy_paste_empty_and_modify_by_the_keyboard_alone) {
    Load(Save);
    const ControlId slots = ControlId::ListBox2, items = ControlId::ListBox1,
                    modifiers = ControlId::ListBox3;
    Window->Focus(slots);
    Window->Type(slots, "7"); // slot 7 holds item 7 with modifier 3
    Window->Press(slots, Key::C, Held::Control);
    // The clipboard gets readable text, the names of the item and the modifier with a slash
    // between them.
    EXPECT_EQ(Shown(items, 7) + " / " + Shown(modifiers, 3), Window->ClipboardText());
    // Down comes before the paste, so slot 7 is copied from and never pasted onto. The loop ends
    // on position 9, slot 10, the last one pasted into.
    for (int i = 0; i < 3; ++i) { // into slots 8, 9 and 10
        Window->Press(slots, Key::Down);
        Window->Press(slots, Key::V, Held::Control);
    }
    EXPECT_EQ(9, Window->Selected(slots));
    EXPECT_EQ((Texts{"10", Shown(items, 7), Shown(modifiers, 3)}), FieldTexts());
    Window->Press(slots, Key::Down); // slot 11 holds item 10 with modifier 5
    Window->Press(slots, Key::Delete);
    EXPECT_EQ((Texts{"11", Shown(items, 0), Shown(modifiers, 0)}), FieldTexts());

    // Enter in each list modifies the selected slot, 12 (item 11, modifier 0), as the button
    // does; each list starts from the slot's entry.
    Window->Press(slots, Key::Down);
    Window->Press(slots, Key::Tab, Held::Shift); // the item list, first in the tab chain
    ASSERT_EQ(items, Window->Focused());
    // Two steps down from entry 11, the slot's own item, give 13. If the list did not follow the
    // slot, the count would start elsewhere and the fields below would differ.
    for (int i = 0; i < 2; ++i)
        Window->Press(items, Key::Down);
    Window->Press(items, Key::Return);
    EXPECT_EQ((Texts{"12", Shown(items, 13), Shown(modifiers, 0)}), FieldTexts());
    Window->Focus(modifiers);
    Window->Press(modifiers, Key::Down);
    Window->Press(modifiers, Key::Return);
    EXPECT_EQ((Texts{"12", Shown(items, 13), Shown(modifiers, 1)}), FieldTexts());
    Window->Focus(slots);
    // The slot already holds {13, 1}. Were this stored as a step, the six undos below would use
    // one up on it and leave slot 8 changed.
    Window->Press(slots, Key::Return); // the same numbers again: no step of its own
    for (int position = 7; position <= 11; ++position)
        EXPECT_NE("", Window->TipOver(slots, position)) << "slot " << position + 1 << " is marked";
    EXPECT_EQ("", Window->TipOver(slots, 6));

    // Each edit is one step back and one forward.
    for (int i = 0; i < 6; ++i)
        Window->Press(slots, Key::Z, Held::Control);
    for (int position = 7; position <= 11; ++position)
        EXPECT_EQ("", Window->TipOver(slots, position)) << "slot " << position + 1;
    EXPECT_EQ(7, Window->Selected(slots)) << "the first paste's slot, 8";
    ASSERT_EQ(0u, Dialogs.Boxes.size()) << Dialogs.Boxes[0].Text;
    // The six steps are replayed before saving, so the file below checks redo along with the edits
    // themselves.
    for (int i = 0; i < 6; ++i)
        Window->Press(slots, Key::Y, Held::Control);

    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size()) << Dialogs.Boxes[0].Text;
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    auto contents = demo::DemoSlots();
    // Fills the list up to the full number of slots with empty ones, so that the places assigned
    // below exist however short the demo's own list is.
    contents.resize(savefile::SlotCount, {0, 0});
    contents[7] = contents[8] = contents[9] = {7, 3};
    contents[10] = {0, 0};
    contents[11] = {13, 1};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save));
}

TEST_F(window_scenarios, a_save_dropped_onto_the_window_loads_as_from_the_dialog) {
    ASSERT_TRUE(Window->AcceptsDrop());
    // Several files, or a folder: a clear message, nothing loaded.
    const std::string folder = Game / "Savegames/Demo";
    // The number of names decides the first message, so the backup named here need not exist: two
    // names are refused before a file is opened.
    Window->Drop({Save, Save + ".bak"});
    Window->Drop({folder});
    ASSERT_EQ(2u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::DropOneSaveMessage(2), Dialogs.Boxes[0].Text);
    EXPECT_EQ(editor::DroppedFolderMessage(folder), Dialogs.Boxes[1].Text);
    EXPECT_EQ(BoxIcon::Stop, Dialogs.Boxes[1].Icon);
    EXPECT_EQ(0, Window->Entries(ControlId::ListBox2).Count());

    // A missing one fails as a typed name does, and the dialog then starts from it.
    const std::string missing = Game / "Savegames/Demo/none.sav";
    // The same missing name is given once by the dialog and once by a drop. Boxes 2 and 3 are then
    // compared with each other, so the test holds whatever the wording is.
    Load(missing);
    Window->Drop({missing});
    ASSERT_EQ(4u, Dialogs.Boxes.size());
    EXPECT_EQ(Dialogs.Boxes[2].Text, Dialogs.Boxes[3].Text);
    Dialogs.CancelFile();
    Window->Click(ControlId::Button1);
    EXPECT_EQ((Texts{"", missing}), Dialogs.FileDialogStarts);

    Window->Drop({Save});
    // The failed attempts left the window ready for a load, and this one completes. The counts of
    // boxes and dialogs stay at 4 and 2, so it came by neither.
    EXPECT_EQ(96, Window->Entries(ControlId::ListBox2).Count());
    EXPECT_EQ(4u, Dialogs.Boxes.size());
    EXPECT_EQ(2u, Dialogs.FileDialogStarts.size()) << "no dialog for the drop";

    // Load is off now, and so is the drop: another save dropped changes nothing.
    EXPECT_FALSE(Window->AcceptsDrop());
    const auto before = ReadBytes(Save);
    // Once a save is loaded, a drop is ignored without a message. Pressing Save with no edits then
    // writes the loaded bytes back unchanged, which shows that the loaded save was not exchanged
    // for the dropped one.
    Window->Drop({Save + ".bak"});
    EXPECT_EQ(4u, Dialogs.Boxes.size());
    Window->Click(ControlId::Button3);
    EXPECT_EQ(before, ReadBytes(Save)) << "the save dropped first is the one saved";
}

TEST_F(window_scenarios, the_save_the_program_was_started_with_loads_once_shown) {
    // The name goes the way of one given on the command line. The same name is then loaded by the
    // dialog, to compare the two messages.
    Window->StartWith(Game / "Savegames/Demo/none.sav");
    ASSERT_EQ(1u, Dialogs.Boxes.size()) << "a missing name fails as a typed one does";
    Load(Game / "Savegames/Demo/none.sav");
    ASSERT_EQ(2u, Dialogs.Boxes.size());
    EXPECT_EQ(Dialogs.Boxes[1].Text, Dialogs.Boxes[0].Text);

    // A start that failed does not use up the window: a good name still loads, and Button1 goes
    // off as it does after a load from the dialog.
    Window->StartWith(Save);
    EXPECT_EQ(96, Window->Entries(ControlId::ListBox2).Count());
    EXPECT_FALSE(Window->Enabled(ControlId::Button1));
    EXPECT_EQ(2u, Dialogs.Boxes.size());
}

TEST_F(window_scenarios, the_lists_follow_the_slot_and_modify_keeps_what_was_not_picked) {
    const ControlId slots = ControlId::ListBox2, items = ControlId::ListBox1,
                    modifiers = ControlId::ListBox3;
    Load(Save);
    // The focus is in the slot list, with nothing selected: Enter does nothing there, and Down
    // selects slot 1 (item 1, modifier 4).
    EXPECT_EQ(slots, Window->Focused());
    EXPECT_EQ(-1, Window->Selected(slots));
    // With no slot selected Enter is ignored. Button2 in the same state shows an error about the
    // empty number, as an earlier test checks.
    Window->Press(slots, Key::Return);
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    EXPECT_EQ((Texts{"", "", ""}), FieldTexts());
    Window->Press(slots, Key::Down);
    EXPECT_EQ(0, Window->Selected(slots));
    EXPECT_EQ(1, Window->Selected(items));
    EXPECT_EQ(4, Window->Selected(modifiers));
    // The lists already stand on the slot's own entries, item 1 and modifier 4, so Enter would
    // write the same numbers. That counts as no edit, and the slot gets no mark.
    Window->Press(slots, Key::Return); // nothing new picked
    EXPECT_EQ("", Window->TipOver(slots, 0)) << "Enter left the slot as it was";

    // A click, type-ahead and undo select the slot's entries in both lists.
    Window->ClickEntry(slots, 2); // slot 3: item 3, modifier 8
    EXPECT_EQ(3, Window->Selected(items));
    EXPECT_EQ(8, Window->Selected(modifiers));
    // The item list stays on entry 3, put there when slot 3 was selected. Modify reads both lists,
    // so the item is kept because the list follows the slot.
    Window->ClickEntry(modifiers, 2); // only a modifier picked
    Window->Click(ControlId::Button2);
    EXPECT_EQ((Texts{"3", Shown(items, 3), Shown(modifiers, 2)}), FieldTexts()) << "the item kept";
    Window->Type(slots, "14"); // slot 14: item 15, the last entry
    EXPECT_EQ(13, Window->Selected(slots));
    EXPECT_EQ(15, Window->Selected(items));
    EXPECT_EQ(1, Window->Selected(modifiers));
    // The selection is on slot 14 when the undo is pressed. It goes back to slot 3, the edited
    // one, and both lists go with it, so a later Modify starts from slot 3's restored numbers.
    Window->Press(slots, Key::Z, Held::Control);
    EXPECT_EQ(2, Window->Selected(slots));
    EXPECT_EQ(3, Window->Selected(items));
    EXPECT_EQ(8, Window->Selected(modifiers));
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
}

TEST_F(window_scenarios, a_failed_save_keeps_the_edits_so_save_can_be_pressed_again) {
    Load(Save);
    Window->ClickEntry(ControlId::ListBox2, 2); // slot 3: item 3, modifier 8
    Window->ClickEntry(ControlId::ListBox3, 2);
    Window->Click(ControlId::Button2);
    const auto before = ReadBytes(Save);
    {
        // The file stays blocked while this object lives, which is until the closing brace. It
        // needs a name: an unnamed temporary would be gone before the click.
        const testing_support::SaveBlocked blocked(Save);
        Window->Click(ControlId::Button3);
    }
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(BoxIcon::Stop, Dialogs.Boxes[0].Icon) << Dialogs.Boxes[0].Text;
    // A save that fails must leave the old file whole, and the buttons and the mark show that the
    // edit is still held in the window.
    EXPECT_EQ(before, ReadBytes(Save));
    EXPECT_TRUE(Window->Enabled(ControlId::Button2));
    EXPECT_TRUE(Window->Enabled(ControlId::Button3));
    EXPECT_NE("", Window->TipOver(ControlId::ListBox2, 2)) << "the slot is still marked";

    Window->Click(ControlId::Button3); // the cause gone
    ASSERT_EQ(2u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[1].Text);
    auto contents = demo::DemoSlots();
    contents[2] = {3, 2};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save)) << "the edit alone";
    // The backup has the bytes from before the edit, so the failed attempt put nothing of its own
    // into it.
    EXPECT_EQ(before, ReadBytes(Save + ".bak"));
}

TEST_F(window_scenarios, a_close_during_a_save_closes_the_window_once_the_save_and_its_box_end) {
    Load(Save);
    Window->ClickEntry(ControlId::ListBox2, 2); // slot 3: item 3, modifier 8
    Window->ClickEntry(ControlId::ListBox3, 2);
    Window->Click(ControlId::Button2);
    bool heldBack = false;
    // As with a close during a load, the callback runs inside the press. The difference lies in
    // what follows: a load is given up at its next yield, while a save runs to its end and shows
    // its message before the window goes.
    Window->AtNextTurn([&] {
        Window->Close();
        heldBack = Window->IsOpen();
    });
    Window->Click(ControlId::Button3);
    EXPECT_TRUE(heldBack) << "the close waits for the save";
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    EXPECT_FALSE(Window->IsOpen()) << "and then the window closed";
    auto contents = demo::DemoSlots();
    contents[2] = {3, 2};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save));
    // The backup equals the demo save as first written. The close cut off neither of the two
    // files.
    EXPECT_EQ(demo::MakeDemoSave(demo::DemoSlots()), ReadBytes(Save + ".bak")) << "its backup too";
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {

// The selected slot's amount or hit points, in the field under finding.
class amount_scenarios : public WindowTest {
  protected:
    std::string Amount() { return Window->Text(ControlId::Edit5); }
    // The demo's slots, and what the editor writes into bytes 4 and 5 of one of them.
    std::vector<uint8_t> DemoSaveWith(std::vector<std::pair<int, int>> slots, int slot = 0,
                                      int amount = -1) {
        // The list is taken by value, so filling it up leaves the caller's alone. The filled slots
        // are {0, 0}, which is an empty slot.
        slots.resize(savefile::SlotCount, {0, 0});
        auto bytes = demo::MakeDemoSave(slots);
        // The default of -1 leaves the amounts as MakeDemoSave wrote them. The slot number is then
        // not used, so its default of 0 never enters the offset below.
        if (amount >= 0) {
            // Slots count from 1 here, so slot 3 starts two records after slot 1. The amount goes
            // in low byte first: 20 is written as 20 and 0, and 300 would be 0x2C and 0x01.
            const size_t at = demo::DemoAnchorOffset - savefile::AnchorLead +
                              static_cast<size_t>(slot - 1) * savefile::SlotSize;
            bytes[at + 4] = static_cast<uint8_t>(amount & 0xFF);
            bytes[at + 5] = static_cast<uint8_t>(amount >> 8);
        }
        return bytes;
    }
    // The slot's 8 bytes in the file.
    std::vector<uint8_t> SlotBytes(const std::string& save, int slot) {
        platform::TMemoryStream image;
        // The anchor is looked up in the file for each call, so this works on real saves, where
        // its place is not known beforehand. The demo helper above uses a constant.
        const auto at =
            static_cast<std::ptrdiff_t>(savefile::FindInventoryAnchor(save, image) -
                                        savefile::AnchorLead + (slot - 1) * savefile::SlotSize);
        const auto bytes = ReadBytes(save);
        return {bytes.begin() + at, bytes.begin() + at + savefile::SlotSize};
    }
};

TEST_F(amount_scenarios, a_new_shield_comes_whole_and_an_amount_is_one_undo_step) {
    Load(Save);
    EXPECT_TRUE(Window->Visible(ControlId::Edit5));
    EXPECT_FALSE(Window->Enabled(ControlId::Edit5)) << "no slot selected";
    // Slot 1 holds a sword: no amount. Slot 8 is empty.
    for (int position : {0, 7}) {
        Window->ClickEntry(ControlId::ListBox2, position);
        EXPECT_EQ("", Amount()) << "slot " << position + 1;
        EXPECT_FALSE(Window->Enabled(ControlId::Edit5)) << "slot " << position + 1;
    }
    // Slot 2's round shield, 300 hit points; slot 3's bread, a full stack.
    Window->ClickEntry(ControlId::ListBox2, 1);
    // The label goes with the kind of item. The one field means hit points for a shield and a
    // number of servings for bread.
    EXPECT_EQ("耐久", Window->Text(ControlId::Label6));
    EXPECT_EQ("300 / 300", Amount());
    Window->ClickEntry(ControlId::ListBox2, 2);
    EXPECT_EQ("数量", Window->Text(ControlId::Label6));
    EXPECT_EQ("50 / 50", Amount());
    EXPECT_TRUE(Window->Enabled(ControlId::Edit5));

    // A shield picked for slot 1 shows what Modify gives it: its hit points, whole.
    Window->ClickEntry(ControlId::ListBox2, 0);
    // Picking an item already changes the amount shown, before Modify is pressed. Slot 1's sword
    // had none, so the 300 comes from the picked shield.
    Window->ClickEntry(ControlId::ListBox1, 2);
    EXPECT_EQ("300 / 300", Amount());
    Window->Click(ControlId::Button2);
    EXPECT_EQ("耐久", Window->Text(ControlId::Label6));

    // Slot 3 given 20 servings by Enter in the field; undone and done again.
    Window->ClickEntry(ControlId::ListBox2, 2);
    // The typed text is just the number. Once accepted it is shown with the most the slot can
    // hold, as 20 / 50.
    Window->SetText(ControlId::Edit5, "20");
    Window->Press(ControlId::Edit5, Key::Return);
    EXPECT_EQ("20 / 50", Amount());
    EXPECT_NE("", Window->TipOver(ControlId::ListBox2, 2)) << "the slot is marked";
    Window->Press(ControlId::ListBox2, Key::Z, Held::Control);
    EXPECT_EQ("50 / 50", Amount());
    EXPECT_EQ("", Window->TipOver(ControlId::ListBox2, 2));
    Window->Press(ControlId::ListBox2, Key::Y, Held::Control);
    EXPECT_EQ("20 / 50", Amount());
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;

    // A number the slot cannot hold is refused, and the slot stays as it was.
    Window->SetText(ControlId::Edit5, "51");
    Window->Click(ControlId::Button2);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::AmountRangeMessage("数量", 50, "51"), Dialogs.Boxes[0].Text);

    Window->Click(ControlId::Button3);
    // Slot 1 has the shield with the sword's modifier 4, as none was picked. Slot 3 is expected
    // with 20: the refused 51 may still stand in the field but must not reach the file.
    auto slots = demo::DemoSlots();
    slots[0] = {2, 4};
    EXPECT_EQ(DemoSaveWith(slots, 3, 20), ReadBytes(Save));
}

TEST_F(amount_scenarios, slots_the_game_does_not_show_are_dimmed_and_say_so) {
    Load(Save);
    const ControlId slots = ControlId::ListBox2;
    // Since positions count from 0, capacity - 1 is the last slot that the game shows and capacity
    // is the first that it does not. The checks below take one on each side of that border.
    const int capacity = demo::DemoCapacity;
    const double shown = TextContrast(Window->DrawnEntry(slots, capacity - 1).Pixels);
    const double hidden = TextContrast(Window->DrawnEntry(slots, capacity).Pixels);
    EXPECT_LT(hidden, shown) << "slot " << capacity + 1 << " is drawn fainter";
    // Two limits hold together: fainter than a shown slot, but not below DimmedContrast, so that
    // the number can still be read.
    EXPECT_GE(hidden, window::DimmedContrast) << "and still reads";
    EXPECT_EQ("", Window->TipOver(slots, capacity - 1));
    EXPECT_EQ(editor::HiddenSlotNote(capacity), Window->TipOver(slots, capacity));
    // Nothing is refused there.
    Window->ClickEntry(slots, capacity);
    Window->ClickEntry(ControlId::ListBox1, 3);
    Window->Click(ControlId::Button2);
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    // When a hidden slot is also changed, both notes stand in one tip, what was loaded first. The
    // slot was empty, so there is no amount part.
    EXPECT_EQ("载入时：" + Shown(ControlId::ListBox1, 0) + " / " + Shown(ControlId::ListBox3, 0) +
                  "；" + editor::HiddenSlotNote(capacity),
              Window->TipOver(slots, capacity));
}

TEST_F(amount_scenarios, a_slot_beyond_the_item_list_shows_its_own_numbers) {
    auto slots = demo::DemoSlots();
    // The demo's item list ends at entry 15, so 700 has no entry to select. It is written to the
    // file before the load, as the editor could not be used to pick it.
    slots[3] = {700, 2}; // slot 4, from another module
    testing_support::WriteBytes(Save, DemoSaveWith(slots));
    Load(Save);
    // Slot 6 is selected first to fill the fields with valid names. Slot 4 then has to replace
    // them although its item lookup fails, and it shows the bare number 700 in place of a name.
    Window->ClickEntry(ControlId::ListBox2, 5);
    Window->ClickEntry(ControlId::ListBox2, 3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ("List index out of bounds (700)", Dialogs.Boxes[0].Text);
    EXPECT_EQ((Texts{"4", "700", Shown(ControlId::ListBox3, 2)}), FieldTexts())
        << "none of slot 6's names";
    EXPECT_FALSE(Window->Enabled(ControlId::Edit5));
}

TEST_F(amount_scenarios, a_stack_refilled_in_a_real_save_is_stored_as_full) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    // sg00's slot 5: smoked fish, 18 of 50, refilled; a full stack is stored as 0.
    const std::string sg00 = RealSave("sg00.sav");
    // Read before the edit. Just byte 4 is replaced in the comparison below, so the item, the
    // modifier and the other bytes must come back as they were.
    auto expected = SlotBytes(sg00, 5);
    Load(sg00);
    Window->ClickEntry(ControlId::ListBox2, 4);
    EXPECT_EQ("18 / 50", Amount());
    Window->SetText(ControlId::Edit5, "50");
    Window->Press(ControlId::Edit5, Key::Return);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    // Full is stored as 0 and not as 50. Byte 5 needs no change, since 18 fits into the low byte
    // and leaves the high one at 0.
    expected[4] = 0;
    EXPECT_EQ(expected, SlotBytes(sg00, 5));
}

TEST_F(amount_scenarios, a_battered_shield_made_plain_keeps_its_hit_points_whole) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    // sg01's slot 28: a battered nordic shield, 414 of 414; plain, it is whole at 440.
    const std::string sg01 = RealSave("sg01.sav");
    Load(sg01);
    Window->ClickEntry(ControlId::ListBox2, 27);
    EXPECT_EQ("414 / 414", Amount());
    // The modifier changes how much the shield can take. As it was whole at 414, it is shown whole
    // at the new most, 440, and not as 414 of 440.
    Window->ClickEntry(ControlId::ListBox3, 0);
    EXPECT_EQ("440 / 440", Amount());
    Window->Click(ControlId::Button2);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    // Item 0x01EC is 492, the hit points 0x01B8 are 440, and the last byte is modifier 0. A whole
    // shield is stored with its number, unlike a full stack, which is stored as 0.
    const std::vector<uint8_t> plain{0xEC, 0x01, 0, 0, 0xB8, 0x01, 0, 0};
    EXPECT_EQ(plain, SlotBytes(sg01, 28));
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {

// The overview beside the controls: a row a slot, then what the player wears.
class overview_scenarios : public WindowTest {
  protected:
    static constexpr ControlId Table = ControlId::ListView1;
    Texts Row(int row) { return Window->Cells(row); }
    // The slot's cells as the fields show it: its number, its entries and its amount.
    Texts FieldsAsCells() {
        // The fields and the amount are put together in the order of the table's columns, so that
        // a row can be compared with them in one step.
        Texts cells = FieldTexts();
        cells.push_back(Window->Text(ControlId::Edit5));
        return cells;
    }
    // Whether the row's image ends in a line: its last pixel row one colour, not its background.
    static bool EndsInALine(const EntryImage& image) {
        // The pixels are stored row by row, so the last Width of them are the bottom row.
        const auto width = static_cast<size_t>(image.Width);
        const std::vector<uint32_t> last(image.Pixels.end() - static_cast<std::ptrdiff_t>(width),
                                         image.Pixels.end());
        // One colour alone is not enough, since a bottom row without a line is plain background.
        // It must also differ from the image's commonest colour.
        return std::all_of(last.begin(), last.end(), [&](uint32_t p) { return p == last[0]; }) &&
               last[0] != shared_test::CommonestColour(image.Pixels);
    }
};

TEST_F(overview_scenarios, its_rows_are_the_slots_and_what_the_player_wears) {
    EXPECT_FALSE(Window->Visible(Table)) << "hidden until a load completes";
    Load(Save);
    ASSERT_TRUE(Window->Visible(Table));
    const auto item = [this](int position) { return Shown(ControlId::ListBox1, position); };
    const auto modifier = [this](int position) { return Shown(ControlId::ListBox3, position); };
    EXPECT_EQ((Texts{"1", item(1), modifier(4), ""}), Row(0));
    EXPECT_EQ((Texts{"2", item(2), modifier(6), "300 / 300"}), Row(1));
    EXPECT_EQ((Texts{"3", item(3), modifier(8), "50 / 50"}), Row(2));
    // An empty slot has a word of its own in the table and blank cells after it, whereas the
    // fields show the names of entry 0 for it.
    EXPECT_EQ((Texts{"8", "（空）", "", ""}), Row(7));
    EXPECT_EQ((Texts{"96", "（空）", "", ""}), Row(95));
    EXPECT_EQ("身上装备", Row(window::HeadingRow)[0]);
    // The worn things follow the heading row, so they are addressed from HeadingRow and not from
    // the number of slots. They have names in place of slot numbers.
    EXPECT_EQ((Texts{"武器 1", item(1), modifier(4), ""}), Row(window::HeadingRow + 1));
    EXPECT_EQ((Texts{"武器 2", item(2), modifier(0), "300 / 300"}), Row(window::HeadingRow + 2));
    EXPECT_EQ((Texts{"武器 3", "（空）", "", ""}), Row(window::HeadingRow + 3));
    EXPECT_EQ((Texts{"坐骑", item(4), modifier(5), "160 / 160"}), Row(window::HeadingRow + 9));
    EXPECT_EQ((Texts{"食物", item(3), modifier(0), "50 / 50"}), Row(window::HeadingRow + 10));
}

TEST_F(overview_scenarios, the_table_and_the_slot_list_follow_each_other) {
    Load(Save);
    // The selection is tried in both directions, by a click in the table and then by a key in each
    // of the two. The fields are read as well, so the handler behind the slot list has to run when
    // the table is used.
    Window->ClickEntry(Table, 4); // slot 5: item 5, modifier 0
    EXPECT_EQ(4, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ("5", FieldTexts()[0]);
    EXPECT_EQ(5, Window->Selected(ControlId::ListBox1));
    Window->Press(ControlId::ListBox2, Key::Down);
    EXPECT_EQ(5, Window->Selected(Table));
    Window->Press(Table, Key::Down);
    EXPECT_EQ(6, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ((Texts{"7", Shown(ControlId::ListBox1, 7), Shown(ControlId::ListBox3, 3)}),
              FieldTexts());
    // What the player wears is read only: a click there keeps the slot.
    Window->ClickEntry(Table, window::HeadingRow + 2);
    EXPECT_EQ(6, Window->Selected(ControlId::ListBox2));
    EXPECT_EQ(6, Window->Selected(Table));
    EXPECT_EQ("7", FieldTexts()[0]);
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
}

TEST_F(overview_scenarios, its_keys_edit_the_slot_and_every_edit_shows_in_its_row) {
    Load(Save);
    const auto item = [this](int position) { return Shown(ControlId::ListBox1, position); };
    Window->ClickEntry(Table, 2);               // slot 3: bread
    Window->ClickEntry(ControlId::ListBox1, 5); // a bow
    Window->Focus(Table);
    // Enter in the table works as Modify, on the item picked in the list. A bow has no amount, so
    // the last cell goes blank where the bread showed 50 / 50.
    Window->Press(Table, Key::Return);
    EXPECT_EQ((Texts{"3", item(5), Shown(ControlId::ListBox3, 8), ""}), Row(2));
    EXPECT_EQ(Window->TipOver(ControlId::ListBox2, 2), Window->TipOver(Table, 2));
    EXPECT_NE("", Window->TipOver(Table, 2)) << "the mark's tip";
    Window->Press(Table, Key::Z, Held::Control);
    EXPECT_EQ(item(3), Row(2)[1]) << "undone";
    // After the undo slot 3 holds the bread again, and that is what is copied. Slot 4 receives it
    // with modifier 8 and a full stack.
    Window->Press(Table, Key::C, Held::Control);
    Window->Press(Table, Key::Down);
    Window->Press(Table, Key::V, Held::Control);
    EXPECT_EQ((Texts{"4", item(3), Shown(ControlId::ListBox3, 8), "50 / 50"}), Row(3));
    Window->Press(Table, Key::Delete);
    EXPECT_EQ((Texts{"4", "（空）", "", ""}), Row(3));
    EXPECT_EQ("", Window->TipOver(Table, 2));
    EXPECT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
}

TEST_F(overview_scenarios, empty_and_unseen_rows_are_dimmed_and_a_line_ends_what_the_game_shows) {
    Load(Save);
    const int capacity = demo::DemoCapacity;
    const double used = TextContrast(Window->DrawnEntry(Table, 0).Pixels);
    // Row 7 is dimmed for being empty and the row at capacity for lying past what the game shows.
    // Either reason alone is enough.
    for (int row : {7, capacity}) { // an empty slot; the first the game does not show
        const double dimmed = TextContrast(Window->DrawnEntry(Table, row).Pixels);
        EXPECT_LT(dimmed, used) << "row " << row;
        EXPECT_GE(dimmed, window::DimmedContrast) << "row " << row;
    }
    EXPECT_TRUE(EndsInALine(Window->DrawnEntry(Table, capacity - 1)));
    // The rows on both sides of the border have no line, which rules out a grid that underlines
    // each row.
    EXPECT_FALSE(EndsInALine(Window->DrawnEntry(Table, capacity - 2)));
    EXPECT_FALSE(EndsInALine(Window->DrawnEntry(Table, capacity)));
    EXPECT_EQ(editor::HiddenSlotNote(capacity), Window->TipOver(Table, capacity));
}

TEST_F(overview_scenarios, a_real_save_shows_every_slot_as_the_fields_do_and_keeps_what_is_worn) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    const std::string save = RealSave("sg01.sav");
    const auto original = ReadBytes(save);
    Load(save);
    ASSERT_TRUE(Dialogs.Boxes.empty()) << Dialogs.Boxes[0].Text;
    for (int position = 0; position < savefile::SlotCount; ++position) {
        Window->ClickEntry(ControlId::ListBox2, position);
        Texts expected = FieldsAsCells();
        // For an empty slot the table and the fields differ on purpose, so the expected cells are
        // replaced and just the slot number is kept.
        if (Row(position)[1] == "（空）")
            expected = {expected[0], "（空）", "", ""};
        EXPECT_EQ(expected, Row(position)) << "slot " << position + 1;
    }
    EXPECT_NE("（空）", Row(window::HeadingRow + 1)[1]) << "the player wields a weapon";

    Window->ClickEntry(ControlId::ListBox2, 0);
    Window->ClickEntry(ControlId::ListBox1, 5);
    Window->Click(ControlId::Button2);
    Window->Click(ControlId::Button3);
    ASSERT_EQ(1u, Dialogs.Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Dialogs.Boxes[0].Text);
    platform::TMemoryStream image;
    // The worn records start 88 bytes before the anchor and take 80 bytes, ten records of 8, as
    // many as there are worn rows below the heading. The offset found in the saved file also
    // serves for the original, because an edit changes bytes in place and moves nothing.
    const auto worn = static_cast<std::ptrdiff_t>(savefile::FindInventoryAnchor(save, image) - 88);
    const auto saved = ReadBytes(save);
    EXPECT_TRUE(
        std::equal(original.begin() + worn, original.begin() + worn + 80, saved.begin() + worn))
        << "what is worn is shown, never written";
    // Makes sure that the save did write a change. Without that, equal worn bytes would prove
    // nothing.
    EXPECT_NE(original, saved);
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {

// At this scale and with this machine's fonts; each toolkit's suite runs again at other scales,
// in other languages and with the fonts fixed to each set.
TEST_F(window_scenarios, every_line_fits_its_row_its_field_and_its_caption) {
    Load(Save);
    // An ink height of 0 is how a window says that it draws no text itself. There is then nothing
    // to measure, so the test is skipped.
    if (Window->InkHeight(ControlId::ListBox1) == 0)
        GTEST_SKIP() << "this window draws no text of its own";
    for (ControlId id : {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3}) {
        SCOPED_TRACE(window::layout::Spec(id).Name);
        const int row = Window->LineRoom(id), ink = Window->InkHeight(id);
        EXPECT_GE(row, ink);
        // A row must have the table's height whenever the letters fit into it. If the font is
        // taller, just the check above applies, and the row may grow.
        if (ink <= Window->Scaled(window::layout::EntryHeight)) {
            EXPECT_EQ(Window->Scaled(window::layout::EntryHeight), row)
                << "the table's row where the face fits";
        }
    }
    for (ControlId id :
         {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3, ControlId::Edit4, ControlId::Label1,
          ControlId::Label2, ControlId::Label3, ControlId::Label4}) {
        SCOPED_TRACE(window::layout::Spec(id).Name);
        EXPECT_GE(Window->LineRoom(id), Window->InkHeight(id));
    }
}

TEST_F(window_scenarios, marks_and_the_no_match_tint_read_on_light_and_dark_themes) {
    // Slot 3 has to be changed to carry the mark, and another slot has to be selected, or the
    // selection's colours would be measured in place of the mark's.
    LoadWithSlot3ChangedAndSlot1Selected();
    const struct {
        const char* Name;
        uint32_t Background, Text;
    } themes[] = {{"light", 0xFFFFFF, 0x000000}, {"dark", 0x232629, 0xFCFCFC}};
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.Name);
        if (!Window->SetThemeColours(theme.Background, theme.Text))
            GTEST_SKIP() << "this window takes no colours from the desktop";
        // The tint is chosen when a search fails, so one left from the theme before would say
        // nothing about this one. A search that matches comes first, then zzz makes it fail under
        // the new colours.
        Window->SetText(ControlId::Edit4, ""); // a no-match anew, under these colours
        Window->Type(ControlId::Edit4, "sword");
        Window->Type(ControlId::Edit4, "zzz");
        ASSERT_TRUE(Window->NothingFound());
        EXPECT_GE(TextContrast(Window->DrawnEntry(ControlId::ListBox2, 2).Pixels),
                  window::ReadableContrast)
            << "the changed slot";
        EXPECT_GE(TextContrast(Window->DrawnFieldText(ControlId::Edit4)), window::ReadableContrast)
            << "the find field's text";
    }
}

} // namespace
} // namespace window_test
