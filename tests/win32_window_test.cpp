// The Win32 window driven through its controls' own messages, as a user's input reaches them.
// Needs a display (under wine: Xvfb); message boxes are read by listing their child windows.
#include "TestSupport.h"

#include "demo/DemoGame.h"
#include "editor/win32/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/win32/Application.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"

#include <commctrl.h>

using platform::win32::Scale;
using platform::win32::TOpenDialog;
using platform::win32::WindowText;
using testing_support::ReadBytes;
using testing_support::TempDir;
using Texts = std::vector<std::string>;

namespace {

struct ShownBox {
    std::string Title, Text;
    Texts Buttons;
    HICON Icon = nullptr;
};

// Every message box shown, answered as soon as the timer sees it: OK, or the chosen answer of a
// Yes/No question.
std::vector<ShownBox>* Boxes = nullptr;
int QuestionAnswer = IDNO;
// The system's open dialog, when a test lets it show: the name it started with, and the name
// typed into it before it is confirmed.
std::vector<std::string> DialogNamesSeen;
std::string NameToType;

BOOL CALLBACK FindEdit(HWND control, LPARAM into) {
    wchar_t windowClass[32] = {};
    GetClassNameW(control, windowClass, 32);
    if (std::wstring(windowClass) == L"Edit" && IsWindowVisible(control)) {
        *reinterpret_cast<HWND*>(into) = control;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ReadBoxControl(HWND control, LPARAM into) {
    auto& box = *reinterpret_cast<ShownBox*>(into);
    wchar_t windowClass[32] = {};
    GetClassNameW(control, windowClass, 32);
    const std::wstring kind = windowClass;
    if (kind == L"Button") {
        box.Buttons.push_back(WindowText(control));
    } else if (kind == L"Static") {
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.Icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
        else if (GetDlgCtrlID(control) == 0xFFFF) // the box's text
            box.Text = WindowText(control);
    }
    return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
    wchar_t windowClass[32] = {};
    GetClassNameW(window, windowClass, 32);
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    if (GetDlgItem(window, 0xFFFF) == nullptr) { // no box text: the open dialog
        HWND name = nullptr;
        EnumChildWindows(window, &FindEdit, reinterpret_cast<LPARAM>(&name));
        if (name == nullptr)
            return TRUE; // not laid out yet
        DialogNamesSeen.push_back(WindowText(name));
        SetWindowTextW(name, platform::win32::Wide(NameToType).c_str());
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        ShowWindow(window, SW_HIDE);
        return TRUE;
    }
    ShownBox box;
    box.Title = WindowText(window);
    EnumChildWindows(window, &ReadBoxControl, reinterpret_cast<LPARAM>(&box));
    Boxes->push_back(box);
    const bool question = GetDlgItem(window, IDYES) != nullptr;
    PostMessageW(window, WM_COMMAND, question ? QuestionAnswer : IDOK, 0);
    ShowWindow(window, SW_HIDE); // seen once
    return TRUE;
}

void CALLBACK WatchBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        platform::win32::Dispatch(message);
}

// A key as the message loop receives it from the keyboard, with the modifiers held.
void Key(HWND target, WPARAM key, std::initializer_list<int> held = {}) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE saved[256];
    std::copy(std::begin(state), std::end(state), saved);
    for (int modifier : held)
        state[modifier] = 0x80;
    SetKeyboardState(state);
    MSG down{target, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    platform::win32::Dispatch(down);
    MSG up{target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), GetTickCount(), {}};
    platform::win32::Dispatch(up);
    SetKeyboardState(saved);
    Pump();
}

void Type(HWND target, const std::wstring& text) {
    for (wchar_t c : text) {
        MSG typed{target, WM_CHAR, c, 1, GetTickCount(), {}};
        platform::win32::Dispatch(typed);
    }
    Pump();
}

std::string EntryShown(const platform::win32::TListBox& list, int index) {
    return platform::win32::Utf8(list.Shown(index));
}

RECT PlaceIn(HWND control, HWND parent) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

class win32_window : public ::testing::Test {
  protected:
    TempDir Game;
    std::string Save = Game / "Savegames/Demo/sg00.sav";
    std::vector<ShownBox> Shown;
    Texts DialogStarts; // the name each file dialog started from
    std::string NextFile;
    UINT_PTR Watcher = 0;
    std::unique_ptr<TForm1> Form;

    void SetUp() override {
        demo::WriteDemoGame(testing_support::NativePath(Game.Folder()));
        Boxes = &Shown;
        QuestionAnswer = IDNO;
        Watcher = SetTimer(nullptr, 0, 20, &WatchBoxes);
        platform::win32::SetYieldThrottle(false);
        TOpenDialog::SetAnswerForTesting([this](const std::string& start) {
            DialogStarts.push_back(start);
            return NextFile.empty() ? std::nullopt : std::optional<std::string>(NextFile);
        });
        Form = std::make_unique<TForm1>(Game.Folder());
        Form->Show();
        Pump();
    }
    void TearDown() override {
        Form.reset();
        Pump();
        TOpenDialog::SetAnswerForTesting(nullptr);
        platform::win32::SetYieldThrottle(true);
        KillTimer(nullptr, Watcher);
        Boxes = nullptr;
    }
    void Click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        Pump();
    }
    void Load(const std::string& path) {
        NextFile = path;
        Click(Form->Button1);
    }
    // A press of the mouse on an entry, as the list box itself takes it.
    void ClickEntry(platform::win32::TListBox& list, int index) {
        SendMessageW(list.Handle(), LB_SETTOPINDEX, index, 0);
        RECT entry{};
        SendMessageW(list.Handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&entry));
        const LPARAM at = MAKELPARAM(entry.left + 5, (entry.top + entry.bottom) / 2);
        SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
        Pump();
    }
    Texts Edits() {
        return {WindowText(Form->Edit1), WindowText(Form->Edit2), WindowText(Form->Edit3)};
    }
    static std::string Decoded(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }
    static std::string Title() {
        return platform::DefaultApplicationTitle(platform::ExecutablePath());
    }
};

} // namespace

TEST_F(win32_window, start_state_and_tab_chain) {
    EXPECT_EQ("Form1", WindowText(Form->Handle));
    for (HWND hidden : {Form->ListBox1->Handle(), Form->ListBox2->Handle(),
                        Form->ListBox3->Handle(), Form->Label4, Form->Edit4})
        EXPECT_FALSE(IsWindowVisible(hidden)) << GetDlgCtrlID(hidden);
    EXPECT_TRUE(IsWindowEnabled(Form->Button1));
    EXPECT_FALSE(IsWindowEnabled(Form->Button2));
    EXPECT_FALSE(IsWindowEnabled(Form->Button3));
    const RECT button = PlaceIn(Form->Button1, Form->Handle);
    EXPECT_EQ(Scale(648), button.left);
    EXPECT_EQ(Scale(456), button.top);
    EXPECT_EQ(Scale(113), button.right - button.left);
    EXPECT_EQ(Scale(41), button.bottom - button.top);
    EXPECT_EQ("箱子号", WindowText(Form->Label1));
    EXPECT_EQ("载入存档", WindowText(Form->Button1));
    SetFocus(Form->Button1);
    std::vector<HWND> chain;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(GetFocus());
        Key(GetFocus(), VK_TAB);
    }
    EXPECT_EQ(
        (std::vector<HWND>{Form->Button1, Form->Edit1, Form->Edit2, Form->Edit3, Form->Button1}),
        chain);
}

TEST_F(win32_window, load_select_modify_save_cycle) {
    Load(Save);
    ASSERT_TRUE(Shown.empty()) << Shown[0].Text;
    EXPECT_TRUE(IsWindowVisible(Form->ListBox2->Handle()));
    EXPECT_FALSE(IsWindowVisible(Form->Label4));
    EXPECT_FALSE(IsWindowEnabled(Form->Button1));
    EXPECT_EQ(96, SendMessageW(Form->ListBox2->Handle(), LB_GETCOUNT, 0, 0));
    EXPECT_EQ(-1, Form->ListBox2->SelectedPosition());
    EXPECT_EQ(0, Form->ListBox1->SelectedPosition());
    EXPECT_EQ("itm_long_sword 长剑", EntryShown(*Form->ListBox1, 1));

    // Slot 3 holds item 3 with modifier 8.
    ClickEntry(*Form->ListBox2, 2);
    {
        // The list draws its own entries: the selected one in the selection's colour.
        const HWND slots = Form->ListBox2->Handle();
        UpdateWindow(slots);
        RECT entry{};
        SendMessageW(slots, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&entry));
        HDC dc = GetDC(slots);
        EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), GetPixel(dc, entry.right - 2, entry.top + 1));
        ReleaseDC(slots, dc);
    }
    EXPECT_EQ((Texts{"3", Decoded(Form->ListBox1->Get(3)), Decoded(Form->ListBox3->Get(8))}),
              Edits());
    ClickEntry(*Form->ListBox1, 5);
    ClickEntry(*Form->ListBox3, 2);
    Click(Form->Button2);
    EXPECT_EQ((Texts{"3", Decoded(Form->ListBox1->Get(5)), Decoded(Form->ListBox3->Get(2))}),
              Edits());
    EXPECT_EQ(Decoded(Form->ListBox1->Get(5)), EntryShown(*Form->ListBox1, 5));

    const auto before = ReadBytes(Save);
    Click(Form->Button3);
    ASSERT_EQ(1u, Shown.size());
    EXPECT_EQ(editor::SavedMessage, Shown[0].Text);
    EXPECT_EQ(Title(), Shown[0].Title);
    EXPECT_EQ(nullptr, Shown[0].Icon);
    EXPECT_EQ(1u, Shown[0].Buttons.size()) << "OK alone, in the system's language";
    EXPECT_FALSE(IsWindowEnabled(Form->Button2));
    EXPECT_FALSE(IsWindowEnabled(Form->Button3));
    auto contents = demo::DemoSlots();
    contents[2] = {5, 2};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save));
    EXPECT_EQ(before, ReadBytes(Save + ".bak"));
}

TEST_F(win32_window, keyboard_and_type_ahead_run_select_slot) {
    Load(Save);
    const HWND slots = Form->ListBox2->Handle();
    SetFocus(slots);
    Type(slots, L"7");
    EXPECT_EQ(6, Form->ListBox2->SelectedPosition());
    EXPECT_EQ("7", Edits()[0]);
    Key(slots, VK_DOWN);
    EXPECT_EQ("8", Edits()[0]);
    Key(slots, VK_END);
    EXPECT_EQ("96", Edits()[0]);
    Key(slots, VK_HOME);
    EXPECT_EQ("1", Edits()[0]);
    Sleep(600); // the typed text starts anew
    Type(slots, L"42");
    EXPECT_EQ("42", Edits()[0]);
    Type(slots, L"x");
    EXPECT_EQ(41, Form->ListBox2->SelectedPosition()) << "no entry: the selection stays";

    // Selecting by program runs nothing.
    SetWindowTextW(Form->Edit1, L"");
    Form->ListBox2->SelectPosition(10);
    EXPECT_EQ("", Edits()[0]);
}

TEST_F(win32_window, lists_scroll_sideways_and_scale_with_the_dpi) {
    Load(Save);
    const RECT button = PlaceIn(Form->Button1, Form->Handle);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Form->ListBox1->Handle(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(-Scale(13), font.lfHeight) << "宋体 at 13 px, scaled";
    if (const char* dpi = std::getenv("EDITOR_EXPECT_DPI")) {
        // A 144-dpi screen: everything at one and a half times its 96-dpi size.
        ASSERT_EQ(std::atoi(dpi), platform::win32::ScreenDpi());
        EXPECT_EQ(170, button.right - button.left);
        EXPECT_EQ(-20, font.lfHeight);
    }

    for (auto* list : {Form->ListBox1.get(), Form->ListBox2.get(), Form->ListBox3.get()})
        EXPECT_EQ(Scale(500), SendMessageW(list->Handle(), LB_GETHORIZONTALEXTENT, 0, 0));
    for (auto* list : {Form->ListBox1.get(), Form->ListBox3.get()}) {
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_RANGE;
        ASSERT_TRUE(GetScrollInfo(list->Handle(), SB_HORZ, &bar));
        EXPECT_EQ(Scale(500) - 1, bar.nMax);
        EXPECT_EQ(Scale(13), SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
    }
}

TEST_F(win32_window, errors_are_shown_with_the_full_stop_rule_and_the_window_stays_usable) {
    Load(Game / "missing.sav");
    ASSERT_EQ(1u, Shown.size());
    EXPECT_EQ("Stream read error.", Shown[0].Text);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32513)) /* IDI_HAND */, Shown[0].Icon)
        << "the stop icon";
    EXPECT_EQ(Title(), Shown[0].Title);
    EXPECT_TRUE(IsWindowVisible(Form->Label4)) << "load abandoned";

    Load(Save);
    EXPECT_EQ((Texts{"", Game / "missing.sav"}), DialogStarts)
        << "the dialog starts from the name it last gave";
    EXPECT_EQ(1u, Shown.size());
    EXPECT_TRUE(IsWindowVisible(Form->ListBox2->Handle()));
    Click(Form->Button2); // no slot selected
    ASSERT_EQ(2u, Shown.size());
    EXPECT_EQ("'' is not a valid integer value.", Shown[1].Text);
}

TEST_F(win32_window, a_save_changed_since_the_load_is_asked_about) {
    Load(Save);
    auto bytes = ReadBytes(Save);
    bytes.push_back(0);
    testing_support::WriteBytes(Save, bytes);
    Click(Form->Button3); // answered No
    ASSERT_EQ(1u, Shown.size());
    EXPECT_EQ(editor::ChangedOnDiskQuestion, Shown[0].Text);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32514)) /* IDI_QUESTION */, Shown[0].Icon);
    EXPECT_EQ(2u, Shown[0].Buttons.size()) << "Yes and No";
    EXPECT_TRUE(IsWindowEnabled(Form->Button3));
    EXPECT_EQ(bytes, ReadBytes(Save));
}

TEST_F(win32_window, close_and_second_load_during_a_load_wait_for_it) {
    static TForm1* form;
    static bool heldBack;
    form = Form.get();
    heldBack = false;
    // Runs from the message loop the load yields to.
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        SendMessageW(form->Button1, BM_CLICK, 0, 0);
        SendMessageW(form->Handle, WM_CLOSE, 0, 0);
        heldBack = form->Handle != nullptr && IsWindow(form->Handle);
    });
    Load(Save);
    EXPECT_EQ(1u, DialogStarts.size()) << "the second press started nothing";
    EXPECT_TRUE(heldBack) << "the close is held back";
    EXPECT_EQ(96, Form->ListBox2->Count()) << "the load completed";
    EXPECT_EQ(nullptr, Form->Handle) << "and then the window closed";
}

TEST_F(win32_window, return_presses_the_focused_button) {
    SetFocus(Form->Button1);
    Key(Form->Button1, VK_RETURN);
    EXPECT_EQ(1u, DialogStarts.size());
}

TEST_F(win32_window, find_box_selects_by_any_part_of_an_entry) {
    Load(Save);
    ASSERT_TRUE(IsWindowVisible(Form->Edit4));
    SetFocus(Form->ListBox2->Handle());
    Key(Form->ListBox2->Handle(), 'F', {VK_CONTROL});
    ASSERT_EQ(Form->Edit4, GetFocus());

    SetWindowTextW(Form->Edit1, L"unchanged");
    Type(Form->Edit4, L"\u5251"); // 剑: 长剑 at 1, 巨剑 at 15
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition());
    Key(Form->Edit4, VK_RETURN);
    EXPECT_EQ(15, Form->ListBox1->SelectedPosition());
    Key(Form->Edit4, VK_F3);
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition()) << "on from the top";
    Key(Form->Edit4, VK_F3, {VK_SHIFT});
    EXPECT_EQ(15, Form->ListBox1->SelectedPosition());
    EXPECT_EQ("unchanged", Edits()[0]) << "a selection by program runs no click";

    Type(Form->Edit4, L"zzz");
    EXPECT_TRUE(Form->NothingFound());
    UpdateWindow(Form->Edit4);
    HDC dc = GetDC(Form->Edit4);
    EXPECT_EQ(RGB(0xFF, 0xD0, 0xD0), GetPixel(dc, 1, 1)) << "the box turns red";
    ReleaseDC(Form->Edit4, dc);
    EXPECT_EQ(15, Form->ListBox1->SelectedPosition()) << "the selection stays";
    Key(Form->Edit4, VK_ESCAPE);
    EXPECT_EQ(Form->ListBox1->Handle(), GetFocus());
}

TEST_F(win32_window, a_real_save_shows_chinese_names_and_saves_an_edit_exactly) {
    if (!testing_support::HasGameData())
        GTEST_SKIP() << "no game data at " << testing_support::GameDataFolder();
    namespace fs = std::filesystem;
    const fs::path game = testing_support::NativePath(Game.Folder());
    const fs::path data = testing_support::NativePath(testing_support::GameDataFolder());
    fs::remove_all(game / "Modules");
    fs::create_directories(game / "Modules" / "Base");
    fs::copy(data / "Data", game / "Data", fs::copy_options::overwrite_existing);
    fs::copy(data / "Modules" / "Base", game / "Modules" / "Base", fs::copy_options::recursive);
    fs::create_directories(game / "Savegames" / "Base");
    const std::string save = Game / "Savegames/Base/sg00.sav";
    fs::copy_file(data / "Savegames" / "Base" / "sg00.sav", testing_support::NativePath(save));
    // The fixture is read-only, which the copy keeps.
    fs::permissions(testing_support::NativePath(save), fs::perms::owner_write,
                    fs::perm_options::add);
    const auto original = ReadBytes(save);

    Load(save);
    ASSERT_TRUE(Shown.empty()) << Shown[0].Text;
    int scimitar = -1;
    for (int i = 0; i < Form->ListBox1->Count() && scimitar < 0; ++i)
        if (Form->ListBox1->Get(i).rfind("itm_scimitar ", 0) == 0)
            scimitar = i;
    ASSERT_GE(scimitar, 0);
    EXPECT_EQ("itm_scimitar 弯 刀", EntryShown(*Form->ListBox1, scimitar));

    ClickEntry(*Form->ListBox2, 0);
    ClickEntry(*Form->ListBox1, scimitar);
    ClickEntry(*Form->ListBox3, 2);
    Click(Form->Button2);
    Click(Form->Button3);
    ASSERT_EQ(1u, Shown.size());
    EXPECT_EQ(editor::SavedMessage, Shown[0].Text);

    // What the core makes of the same edit, computed apart from the window.
    platform::TMemoryStream image;
    const int32_t anchor = savefile::FindInventoryAnchor(save + ".bak", image);
    savefile::InventoryBlock block{};
    savefile::SlotTexts items, modifiers;
    savefile::ReadInventoryBlock(image, anchor, block);
    savefile::DecodeInventoryBlock(block, items, modifiers);
    items[1] = std::to_string(scimitar);
    modifiers[1] = "2";
    savefile::EncodeInventoryBlock(items, modifiers, block);
    savefile::WriteInventoryBlock(image, anchor, block);
    const uint8_t* bytes = image.Data();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + image.Size()), ReadBytes(save));
    EXPECT_EQ(original, ReadBytes(save + ".bak"));
}

TEST_F(win32_window, the_open_dialog_starts_from_the_last_name_and_takes_a_missing_file) {
    TOpenDialog::SetAnswerForTesting(nullptr); // the system's own dialog
    DialogNamesSeen.clear();
    const std::string missing = Game / "Savegames/Demo/none.sav";
    NameToType = missing;
    Click(Form->Button1);
    ASSERT_EQ(1u, DialogNamesSeen.size()) << "the dialog was shown";
    EXPECT_EQ("", DialogNamesSeen[0]);
    ASSERT_EQ(1u, Shown.size()) << "the missing file was accepted and the load reported it";
    EXPECT_EQ("Stream read error.", Shown[0].Text);

    NameToType = Save;
    Click(Form->Button1);
    ASSERT_EQ(2u, DialogNamesSeen.size());
    EXPECT_NE(std::string::npos, DialogNamesSeen[1].find("none.sav"))
        << "started from the name it gave last: " << DialogNamesSeen[1];
    EXPECT_EQ(1u, Shown.size());
    EXPECT_EQ(96, Form->ListBox2->Count()) << "the typed save was loaded";
}
