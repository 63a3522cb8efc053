// The Save action: what it writes, what it asks, what it refuses, a close during it.
#include "EditorActionsFixture.h"

#include "editor/Messages.h"
#include "platform/Files.h"
#include "savefile/SaveImage.h"

#include <cstdlib>
#include <functional>

namespace {

// Another editor's save of a file, in a program of its own: it ends with 0 once saved, with 2
// when refused. Before main, so that no test runs in it.
const int AnotherEditorSaves = [] {
    // The test program doubles as the other editor: the variable carries the path to save. An
    // ordinary run does not have it, so the initializer gives 0 and the program goes on to main.
    const char* path = std::getenv("EDITOR_SAVE_ANOTHER");
    if (path == nullptr)
        return 0;
    // The content is arbitrary, as the parent looks only at the exit code.
    const std::vector<uint8_t> bytes(100, 7);
    try {
        platform::WriteWholeFile(path, bytes.data(), bytes.size());
    } catch (const std::exception&) {
        // An exception leaving the initializer of a namespace-scope variable ends in
        // std::terminate, so the refusal is turned into an exit code that the parent can read.
        std::exit(2);
    }
    // Leaving here, still in static initialization, keeps this process from reaching main.
    std::exit(0);
}();

} // namespace

// Two edits give two marks. The failed Save must leave both undoable: Undo then takes back the
// later one, on slot 2, and the Save after it writes only the one on slot 7.
TEST_F(editor_actions, a_failed_save_keeps_the_history) {
    // The box, the file left whole, the buttons, the marks and the second Save are the shared
    // scenarios'.
    LoadFile(Save);
    SelectSlot(7);
    Window.ListOf(ListId::Items).Selected = 12;
    Actions.Run(&EditorActions::Modify);
    SelectSlot(2);
    Window.ListOf(ListId::Modifiers).Selected = 1;
    Actions.Run(&EditorActions::Modify);
    {
        // The block lasts only to the end of this scope, so the Save further down runs without it.
        const testing_support::SaveBlocked blocked(Save);
        Actions.Run(&EditorActions::Save);
    }
    // Without the failure the rest would prove nothing, hence an assertion that ends the test.
    ASSERT_EQ(1u, Window.Errors.size());
    EXPECT_EQ(2u, Window.Marks.size());
    Actions.Run(KeyCommand::Undo); // slot 2 as loaded again
    EXPECT_EQ("6", ModifierText(2));
    EXPECT_EQ(1u, Window.Marks.size());
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{}, Window.Questions) << "its own half-made save is no change on disk";
    auto slots = demo::DemoSlots();
    // Slot 7 stands at index 6. The test picked only item 12 for it; the modifier 3 was never
    // picked here and must come through the edit as it was.
    slots[6] = {12, 3};
    EXPECT_EQ(demo::MakeDemoSave(slots), ReadBytes(Save)) << "the edit undone is not saved";
}

// Each save is copied to a folder of its own and edited there, so the game's files are only read.
// The first run edits nothing and must give back the same bytes; the second makes one lasting edit
// and must change one byte.
TEST(real_saves_through_the_editor, save_changes_only_what_the_player_changed) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    for (const char* name : {"sg00.sav", "sg01.sav", "sg02.sav", "sg03.sav"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string save = dir / (std::string("Savegames/Base/") + name);
        fs::create_directories(testing_support::NativePath(dir / "Savegames/Base"));
        const auto original =
            ReadBytes(testing_support::GameData(std::string("Savegames/Base/") + name));
        WriteBytes(save, original);
        // A run of the editor on the save: loads it, does what it is told, saves.
        const auto edit = [&](const std::function<void(EditorActions&, FakeWindow&)>& steps) {
            EditorState state;
            FakeWindow window;
            // Joining an empty path to the folder makes it end in a separator.
            EditorActions actions(
                state, window,
                testing_support::Utf8(
                    testing_support::NativePath(testing_support::GameDataFolder()) / ""));
            actions.FormCreate();
            // The answer has to be queued before Load runs, as Load asks the window for a file.
            window.FileAnswers.push_back(save);
            actions.Run(&EditorActions::Load);
            steps(actions, window);
            actions.Run(&EditorActions::Save);
            EXPECT_EQ(Lines{}, window.Errors);
            EXPECT_EQ(Lines{SavedMessage}, window.Messages);
        };
        edit([](EditorActions&, FakeWindow&) {});
        EXPECT_EQ(original, ReadBytes(save)) << "a save without an edit changes no byte";

        // The first slot with an amount or hit points gets another modifier; another slot gets
        // another item, which is undone.
        platform::TMemoryStream image;
        const int32_t anchor = savefile::FindInventoryAnchor(save, image);
        // The anchor lies AnchorLead bytes into the block, so this steps back to the first byte of
        // slot 1.
        const size_t block = static_cast<size_t>(anchor - savefile::AnchorLead);
        int kept = 0;
        // Slots count from 1, which leaves 0 free to mean that none was found yet; the loop ends
        // at the first match.
        for (int k = 1; k <= savefile::SlotCount && kept == 0; ++k) {
            const size_t at = block + static_cast<size_t>(k - 1) * savefile::SlotSize;
            // Bytes 4 and 5 are joined so that either one being nonzero counts. A slot whose first
            // byte is 0xFF is passed over.
            if ((original[at + 4] | original[at + 5]) != 0 && original[at] != 0xFF)
                kept = k;
        }
        ASSERT_GT(kept, 0);
        // The result lies in 0 to 42 and differs from the stored byte whatever that is: 6 gives 7,
        // 42 wraps to 0. An equal value would let the test pass with nothing written.
        const int modifier =
            (original[block + static_cast<size_t>(kept - 1) * savefile::SlotSize + 7] + 1) % 43;
        edit([&](EditorActions& actions, FakeWindow& window) {
            // List rows count from 0 and kept from 1, so row kept is the slot after it. If kept is
            // the last slot, the remainder is 0 and the first slot is taken instead of a row past
            // the end.
            window.ListOf(ListId::Slots).Selected = kept % savefile::SlotCount; // the next slot
            actions.Run(&EditorActions::SelectSlot);
            window.ListOf(ListId::Items).Selected = 5;
            actions.Run(&EditorActions::Modify);
            // This takes back the item just set. The comparison of the whole file below would show
            // whatever trace of it was left in the other slot.
            actions.Run(&EditorActions::Undo);
            window.ListOf(ListId::Slots).Selected = kept - 1;
            actions.Run(&EditorActions::SelectSlot);
            window.ListOf(ListId::Modifiers).Selected = modifier;
            actions.Run(&EditorActions::Modify);
        });
        // Starting from the original bytes and replacing one makes the comparison cover the rest
        // of the file too.
        auto expected = original;
        expected[block + static_cast<size_t>(kept - 1) * savefile::SlotSize + 7] =
            static_cast<uint8_t>(modifier);
        EXPECT_EQ(expected, ReadBytes(save)) << "slot " << kept << "'s byte 7 alone changed";
    }
}

// The other save runs in a separate process and goes to a neighbouring file, so what is tested is
// the folder and not the file just saved. It can only end with 0 if this editor no longer keeps
// others out once its message is up.
TEST_F(editor_actions, the_folder_is_free_for_other_editors_while_the_confirmation_shows) {
    LoadFile(Save);
    // The other program ends with 0 or 2, so -1 left here means that the message never showed, and
    // the last check fails.
    int other = -1;
    Window.DuringMessage = [&] {
        testing_support::OwnProgram editor("EDITOR_SAVE_ANOTHER", Game / "Savegames/Demo/sg01.sav");
        other = editor.Wait();
    };
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
    EXPECT_EQ(0, other) << "another editor saved in the folder while the confirmation showed";
}

TEST_F(editor_actions, save_over_a_read_only_file) {
    LoadFile(Save);
    // On Windows this sets the read-only attribute, which stops every user.
    fs::permissions(Save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // With the folder open to all, only the file's own mode can stop the save. On POSIX systems a
    // rename could replace the file here whatever its mode, so the refusal has to come from a look
    // at the file itself.
    fs::permissions(Game.Path(), fs::perms::all);
    Window.QuestionAnswers = {true}; // the mode changed since the load: the user goes on
    const auto before = ReadBytes(Save);
    // The outcome is put into one string because the save may run in a child process, whose
    // changes to Window do not reach this one. It holds the errors, a line each, then the number
    // of messages, then a digit for each of the three buttons. One error, no message, Load off and
    // the other two on gives the error's line and then 0011.
    const auto saveAndReport = [&] {
        Actions.Run(&EditorActions::Save);
        std::string result;
        for (const auto& e : Window.Errors)
            result += e + "\n";
        result += std::to_string(Window.Messages.size());
        for (auto button : {ButtonId::Load, ButtonId::Modify, ButtonId::Save})
            result += Window.Enabled[button] ? "1" : "0";
        return result;
    };
#if defined(_WIN32)
    const std::string report = saveAndReport();
#else
    const std::string report = testing_support::RunInChild(saveAndReport, true);
    if (report == testing_support::SkipMarker)
        GTEST_SKIP() << report;
#endif
    EXPECT_EQ("Cannot create file \"" + Save + "\". " +
                  platform::SystemErrorText(platform::SystemError::AccessDenied) + "\n0011",
              report)
        << "the error, no confirmation, and Modify and Save still on";
    EXPECT_EQ(before, ReadBytes(Save));
    // The one name listed shows that the refused save left neither a backup nor a half-made file
    // behind.
    EXPECT_EQ(std::vector<std::string>{"sg00.sav"},
              testing_support::FilesIn(testing_support::NativePath(Game / "Savegames/Demo")));
    fs::permissions(Save, fs::perms::owner_all, fs::perm_options::add); // for the clean-up
}

// A backup belongs to a save that goes on: No must leave none, and Yes must keep what was on disk,
// not what the editor had loaded.
TEST_F(editor_actions, after_the_question_no_makes_no_backup_and_yes_keeps_the_changed_file) {
    // The question, its answers and the buttons after it are the shared scenarios'.
    LoadFile(Save);
    const auto newer = demo::MakeDemoSave({{3, 3}});
    // The last byte is cut off, so the file is not one that MakeDemoSave gives. The backup can
    // match it only as a plain copy of the disk's bytes.
    WriteBytes(Save, std::vector<uint8_t>(newer.begin(), newer.end() - 1)); // the game saved again
    const auto changed = ReadBytes(Save);
    Window.QuestionAnswers = {false};
    Actions.Run(&EditorActions::Save);
    ASSERT_EQ(Lines{ChangedOnDiskQuestion}, Window.Questions);
    EXPECT_FALSE(fs::exists(Save + ".bak"));
    Window.QuestionAnswers = {true};
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(changed, ReadBytes(Save + ".bak")) << "the changed file is kept as the backup";
}

// The file has changed and cannot be written either. The order matters: the user who answers No
// must not see an error for a save that was given up.
TEST_F(editor_actions, a_save_that_cannot_be_written_asks_its_question_before_the_failure) {
    LoadFile(Save);
    const auto newer = demo::MakeDemoSave({{3, 3}});
    WriteBytes(Save, newer); // the game saved again
    {
        // The block holds for both Saves, so the answer alone makes the difference between them.
        const testing_support::SaveBlocked blocked(Save);
        Window.QuestionAnswers = {false};
        Actions.Run(&EditorActions::Save);
        EXPECT_EQ(Lines{ChangedOnDiskQuestion}, Window.Questions);
        EXPECT_EQ(Lines{}, Window.Errors) << "No ends the save before its failure";
        Window.QuestionAnswers = {true};
        Actions.Run(&EditorActions::Save);
        EXPECT_EQ(1u, Window.Errors.size()) << "Yes goes on to it";
    }
    EXPECT_EQ(Lines{}, Window.Messages);
    // The user agreed to overwrite, but the write failed, so the game's newer save has to be there
    // whole, with no other file beside it.
    EXPECT_EQ(newer, ReadBytes(Save));
    EXPECT_EQ(std::vector<std::string>{"sg00.sav"},
              testing_support::FilesIn(testing_support::NativePath(Game / "Savegames/Demo")));
}

// Size and modification time are both as they were at the load, so a check that compares only
// these two would overwrite the game's save without asking.
TEST_F(editor_actions, save_asks_about_a_rewrite_that_keeps_the_size_and_the_time) {
    LoadFile(Save);
    // Taken before the rewrite, which moves the time on.
    const auto loadedTime = fs::last_write_time(Save);
    const auto newer = demo::MakeDemoSave({{3, 3}});
    WriteBytes(Save, newer);
    fs::last_write_time(Save, loadedTime); // as touch -r, cp -p and sync tools do
    ASSERT_EQ(newer.size(), ReadBytes(Save).size());

    Actions.Run(&EditorActions::Save); // answered No
    EXPECT_EQ(Lines{ChangedOnDiskQuestion}, Window.Questions);
    EXPECT_EQ(newer, ReadBytes(Save)) << "the game's save stays";
}

// The path now leads to a file the user never loaded. The question must say which one, and No must
// leave that file alone.
TEST_F(editor_actions, save_asks_when_another_file_stands_in_its_place) {
#if defined(_WIN32)
    GTEST_SKIP() << testing_support::PosixOnly << "symbolic links need a privilege on Windows";
#else
    LoadFile(Save);
    const std::string other = Game / "other.sav";
    WriteBytes(other, demo::MakeDemoSave({{5, 5}}));
    const auto otherBytes = ReadBytes(other);
    // A link cannot be made under a name that exists, so the file goes first.
    fs::remove(Save);
    fs::create_symlink(other, Save);
    Actions.Run(&EditorActions::Save); // answered No
    EXPECT_EQ(Lines{ReplacedByLinkQuestion(other)}, Window.Questions) << "the link is named";
    EXPECT_EQ(otherBytes, ReadBytes(other)) << "the file the new link names is untouched";
#endif
}

// With no file at the path there is nothing to overwrite, so Save gives the system's error at
// once, without the question about changes on disk.
TEST_F(editor_actions, save_refuses_a_path_that_names_no_file_now) {
    struct Case {
        const char* what;
        // The changes use the fixture's Save path and so capture, which a plain function pointer
        // could not hold.
        std::function<void()> change;
        std::string systemText;
    } cases[] = {
        {"removed", [&] { fs::remove(Save); },
         platform::SystemErrorText(platform::SystemError::NoSuchFile)},
        {"a folder",
         [&] {
             fs::remove(Save);
             fs::create_directory(Save);
         },
         platform::SystemErrorText(platform::SystemError::IsAFolder)},
    };
    for (const auto& c : cases) {
        // The case before removed the save, so the game is written again, and a fresh editor loads
        // it before the change is made.
        demo::WriteDemoGame(Game.Path());
        EditorState state;
        FakeWindow window;
        EditorActions actions(state, window, Game.Folder());
        window.FileAnswers.push_back(Save);
        actions.Run(&EditorActions::Load);
        c.change();
        actions.Run(&EditorActions::Save);
        EXPECT_EQ(Lines{"Cannot create file \"" + Save + "\". " + c.systemText}, window.Errors)
            << c.what;
        EXPECT_EQ(Lines{}, window.Questions) << c.what;
        // This holds both for a missing path and for a folder, so one check serves the two cases.
        EXPECT_FALSE(fs::is_regular_file(Save)) << c.what << ": nothing was written";
        // Clears the folder made by the second case as well, which a plain remove could not do if
        // it held something.
        fs::remove_all(Save);
    }
}

TEST_F(editor_actions, an_unchanged_file_is_saved_without_a_question) {
    LoadFile(Save);
    Actions.Run(&EditorActions::Save);
    EXPECT_EQ(Lines{}, Window.Questions);
    EXPECT_EQ(Lines{SavedMessage}, Window.Messages);
}

TEST_F(editor_actions, the_bytes_on_disk_decide_the_question_whatever_the_times_say) {
    // What the system tells of the file after the load, against the load's own look: as FAT and
    // exFAT show it (2-second modification times, the change time equal to the modification
    // time), an in-place rewrite of the same size can look unchanged; a stick back under another
    // device number, or a file numbered anew, looks changed with the same bytes.
    struct Case {
        const char* what;
        bool otherBytes;
        // None of these functions captures, so a plain pointer is enough.
        void (*look)(platform::FileIdentity& loaded);
    } cases[] = {
        {"a rewrite the times do not show", true, [](platform::FileIdentity&) {}},
        {"another device number, the same bytes", false,
         [](platform::FileIdentity& loaded) { loaded.Device ^= 1; }},
        {"another file number, the same bytes", false,
         [](platform::FileIdentity& loaded) { loaded.File ^= 0x5a5a; }},
        {"other times, the same bytes", false,
         [](platform::FileIdentity& loaded) {
             loaded.Modified -= 2000000000;
             loaded.Changed = loaded.Modified;
         }},
        {"other bytes and other times", true,
         [](platform::FileIdentity& loaded) { loaded.Modified -= 2000000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir game;
        demo::WriteDemoGame(game.Path());
        EditorState state;
        FakeWindow window;
        EditorActions actions{state, window, game.Folder()};
        actions.FormCreate();
        const std::string save = game / "Savegames/Demo/sg00.sav";
        window.FileAnswers.push_back(save);
        actions.Run(&EditorActions::Load);
        auto bytes = ReadBytes(save);
        if (c.otherBytes) {
            bytes[10] ^= 1; // outside the block, which Save writes anew
            WriteBytes(save, bytes);
        }
        // The record is taken again after the rewrite, so it matches the disk even where the bytes
        // do not. That gives the first case, in which only the content can tell; look then spoils
        // the record for the others.
        state.LoadedFile = platform::IdentityOfFile(save);
        c.look(state.LoadedFile);
        actions.Run(&EditorActions::Save); // a question is answered No
        // The expected question and message hang on otherBytes alone: a record that differs over
        // the same bytes must save in silence, and a matching one over other bytes must ask.
        EXPECT_EQ(c.otherBytes ? Lines{ChangedOnDiskQuestion} : Lines{}, window.Questions);
        EXPECT_EQ(c.otherBytes ? Lines{} : Lines{SavedMessage}, window.Messages);
        if (c.otherBytes) {
            EXPECT_EQ(bytes, ReadBytes(save)) << "the other bytes stay";
        }
    }
}

// The edit is made and saved, then Undo is pressed. It must change neither the slot, nor the
// selection, nor the fields.
TEST_F(editor_actions, nothing_to_undo_after_save) {
    LoadFile(Save);
    Window.ListOf(ListId::Slots).Selected = 6;
    Window.ListOf(ListId::Items).Selected = 12;
    Actions.Run(&EditorActions::Modify);
    Actions.Run(&EditorActions::Save);
    // Emptied, with another row selected next, so that an Undo that still had a step to take would
    // show itself in the fields or by moving the selection.
    Window.Fields.clear();
    Window.ListOf(ListId::Slots).Selected = 0;
    Actions.Run(KeyCommand::Undo);
    EXPECT_EQ("12", ItemText(7));
    EXPECT_EQ(0, Window.ListOf(ListId::Slots).Selected);
    EXPECT_EQ(Lines({"", "", ""}), Fields());
    auto slots = demo::DemoSlots();
    slots[6] = {12, 0}; // the modifier list kept its first entry selected
    EXPECT_EQ(demo::MakeDemoSave(slots), ReadBytes(Save));
}
