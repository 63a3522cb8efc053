#include "TestSupport.h"

#include "demo/DemoGame.h"
#include "editor/qt/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using platform::qt::TOpenDialog;
using testing_support::ReadBytes;
using testing_support::TempDir;
using Texts = std::vector<std::string>;

namespace {

struct ShownBox {
    QString Title, Text;
    QMessageBox::Icon Icon;
};

class main_window : public ::testing::Test {
  protected:
    TempDir Game;
    std::string Save = Game / "Savegames/Demo/sg00.sav";
    std::vector<ShownBox> Boxes; // every modal box, answered at once
    int FileDialogsShown = 0;
    std::unique_ptr<TForm1> Form;

    void SetUp() override {
        demo::WriteDemoGame(Game.Path());
        platform::qt::SetYieldThrottle(false);
        platform::qt::SetModalHookForTesting([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                Boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            else
                ++FileDialogsShown;
            return int(QDialog::Rejected);
        });
        Form = std::make_unique<TForm1>(Game.Folder());
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override {
        Form.reset();
        platform::qt::SetModalHookForTesting(nullptr);
        platform::qt::SetYieldThrottle(true);
    }
    void Load(const std::string& path) {
        TOpenDialog::SetNextFileNameForTesting(QString::fromStdString(path));
        QTest::mouseClick(Form->Button1, Qt::LeftButton);
    }
    void ClickEntry(platform::qt::TListBox* list, int row) {
        list->doItemsLayout();
        list->scrollTo(list->model()->index(row, 0));
        // Entries are as wide as the scroll extent: press near their left end, which is in view.
        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(entry.left() + 5, entry.center().y()));
    }
    Texts Edits() {
        return {Form->Edit1->text().toStdString(), Form->Edit2->text().toStdString(),
                Form->Edit3->text().toStdString()};
    }
    std::string Shown(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }
    // Typed as an input method delivers it: key events carrying text, which keyClicks cannot
    // do beyond ASCII.
    static void TypeText(QWidget* widget, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
};

} // namespace

TEST_F(main_window, start_state_and_tab_chain) {
    EXPECT_EQ("Form1", Form->windowTitle().toStdString());
    for (QWidget* hidden : std::initializer_list<QWidget*>{Form->ListBox1, Form->ListBox2,
                                                           Form->ListBox3, Form->Label4})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(Form->Button1->isEnabled());
    EXPECT_FALSE(Form->Button2->isEnabled());
    EXPECT_FALSE(Form->Button3->isEnabled());
    EXPECT_EQ(QRect(648, 456, 113, 41), Form->Button1->geometry());
    EXPECT_EQ("箱子号", Form->Label1->text().toStdString());

    Form->Button1->setFocus();
    std::vector<std::string> chain;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ((Texts{"Button1", "Edit1", "Edit2", "Edit3", "Button1"}), chain);
}

TEST_F(main_window, load_select_modify_save_cycle) {
    Load(Save);
    ASSERT_TRUE(Boxes.empty()) << Boxes[0].Text.toStdString();
    EXPECT_TRUE(Form->ListBox2->isVisible());
    EXPECT_FALSE(Form->Label4->isVisible());
    EXPECT_FALSE(Form->Button1->isEnabled());
    EXPECT_EQ(96, Form->ListBox2->Count());
    EXPECT_EQ(-1, Form->ListBox2->SelectedPosition());
    EXPECT_EQ(0, Form->ListBox1->SelectedPosition());
    EXPECT_EQ("itm_long_sword 长剑",
              Form->ListBox1->model()->index(1, 0).data().toString().toStdString());

    // Slot 3 holds item 3 with modifier 8.
    ClickEntry(Form->ListBox2, 2);
    EXPECT_EQ((Texts{"3", Shown(Form->ListBox1->Get(3)), Shown(Form->ListBox3->Get(8))}), Edits());

    ClickEntry(Form->ListBox1, 5);
    ClickEntry(Form->ListBox3, 2);
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ((Texts{"3", Shown(Form->ListBox1->Get(5)), Shown(Form->ListBox3->Get(2))}), Edits());

    QTest::mouseClick(Form->Button3, Qt::LeftButton);
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_EQ(editor::SavedMessage, Boxes[0].Text.toStdString());
    EXPECT_EQ("Project1", Boxes[0].Title.toStdString());
    EXPECT_EQ(QMessageBox::NoIcon, Boxes[0].Icon);
    EXPECT_FALSE(Form->Button2->isEnabled());
    EXPECT_FALSE(Form->Button3->isEnabled());
    auto contents = demo::DemoSlots();
    contents[2] = {5, 2};
    EXPECT_EQ(demo::MakeDemoSave(contents), ReadBytes(Save));
}

TEST_F(main_window, keyboard_and_type_ahead_run_select_slot) {
    Load(Save);
    Form->ListBox2->setFocus();
    QTest::keyClicks(Form->ListBox2, "7");
    EXPECT_EQ(6, Form->ListBox2->SelectedPosition());
    EXPECT_EQ("7", Edits()[0]);
    QTest::keyClick(Form->ListBox2, Qt::Key_Down);
    EXPECT_EQ("8", Edits()[0]);
    QTest::keyClick(Form->ListBox2, Qt::Key_End);
    EXPECT_EQ("96", Edits()[0]);
    QTest::keyClick(Form->ListBox2, Qt::Key_Home);
    EXPECT_EQ("1", Edits()[0]);
    QTest::qWait(600); // the typed text starts anew
    QTest::keyClicks(Form->ListBox2, "42");
    EXPECT_EQ("42", Edits()[0]);

    // Selecting by program runs nothing.
    Form->Edit1->clear();
    Form->ListBox2->SelectPosition(10);
    EXPECT_EQ("", Edits()[0]);
}

TEST_F(main_window, errors_are_shown_with_the_full_stop_rule_and_the_window_stays_usable) {
    Load(Game / "missing.sav");
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_EQ("Stream read error.", Boxes[0].Text.toStdString());
    EXPECT_EQ(QMessageBox::Critical, Boxes[0].Icon);
    EXPECT_EQ("Project1", Boxes[0].Title.toStdString());
    EXPECT_TRUE(Form->Label4->isVisible()) << "load abandoned";

    Load(Save);
    EXPECT_EQ(1u, Boxes.size());
    EXPECT_TRUE(Form->ListBox2->isVisible());
    QTest::mouseClick(Form->Button2, Qt::LeftButton); // no slot selected
    ASSERT_EQ(2u, Boxes.size());
    EXPECT_EQ("'' is not a valid integer value.", Boxes[1].Text.toStdString());
}

TEST_F(main_window, message_boxes_copy_their_text) {
    auto box = platform::qt::MakeErrorBox("List index out of bounds (7)");
    EXPECT_EQ("List index out of bounds (7)", box->text().toStdString());
    box->show();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("List index out of bounds (7)"))
        << QApplication::clipboard()->text().toStdString();

    auto confirmation = platform::qt::MakeConfirmationBox(QString::fromUtf8(editor::SavedMessage));
    EXPECT_EQ(1, confirmation->buttons().size());
    EXPECT_EQ("OK", confirmation->buttons()[0]->text().toStdString());
    EXPECT_EQ(confirmation->buttons()[0], confirmation->escapeButton());
    EXPECT_EQ(confirmation->buttons()[0], confirmation->defaultButton());
}

TEST_F(main_window, lists_scroll_sideways_over_500_pixels) {
    Load(Save);
    for (auto* list : {Form->ListBox1, Form->ListBox3}) {
        QApplication::processEvents();
        EXPECT_EQ(500 - list->viewport()->width(), list->horizontalScrollBar()->maximum());
    }
}

TEST_F(main_window, close_and_second_load_during_a_load_wait_for_it) {
    QTimer::singleShot(0, Form.get(), [this] {
        QTest::mouseClick(Form->Button1, Qt::LeftButton);
        Form->close();
        EXPECT_TRUE(Form->isVisible()) << "the close is held back";
    });
    Load(Save);
    EXPECT_EQ(0, FileDialogsShown) << "the second press started nothing";
    EXPECT_FALSE(Form->Button1->isEnabled()) << "the load completed";
    EXPECT_FALSE(Form->isVisible()) << "and then the window closed";
}

TEST_F(main_window, resizing_moves_no_control) {
    const QRect before = Form->Button3->geometry();
    Form->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(before, Form->Button3->geometry());
}

TEST_F(main_window, return_and_keypad_enter_press_the_focused_button) {
    Form->Button1->setFocus();
    QTest::keyClick(Form->Button1, Qt::Key_Return);
    EXPECT_EQ(1, FileDialogsShown);
    QTest::keyClick(Form->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(2, FileDialogsShown);
}

TEST_F(main_window, the_whole_frame_lies_on_the_screen) {
    QTRY_VERIFY(Form->frameGeometry().width() >= 783);
    QTRY_VERIFY(Form->screen()->availableGeometry().contains(Form->frameGeometry()));
}

TEST_F(main_window, a_save_changed_since_the_load_is_asked_about) {
    Load(Save);
    auto bytes = ReadBytes(Save);
    bytes.push_back(0);
    testing_support::WriteBytes(Save, bytes);
    QTest::mouseClick(Form->Button3, Qt::LeftButton); // answered No
    ASSERT_EQ(1u, Boxes.size());
    EXPECT_EQ(QString::fromUtf8(editor::ChangedOnDiskQuestion), Boxes[0].Text);
    EXPECT_EQ(QMessageBox::Question, Boxes[0].Icon);
    EXPECT_EQ("Project1", Boxes[0].Title.toStdString());
    EXPECT_TRUE(Form->Button2->isEnabled());
    EXPECT_TRUE(Form->Button3->isEnabled());
    EXPECT_EQ(bytes, ReadBytes(Save));

    auto question = platform::qt::MakeQuestionBox(QString::fromUtf8(editor::ChangedOnDiskQuestion));
    EXPECT_EQ(question->buttons()[1], question->escapeButton()) << "Esc answers No";
    question->show();
    QTest::keyClick(question.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(question->text()));
}

TEST_F(main_window, find_box_selects_by_any_part_of_an_entry) {
    EXPECT_FALSE(Form->Edit4->isVisible()) << "hidden until a load completes";
    Form->Edit4->setText("x");
    Form->Edit4->FindNext();
    EXPECT_EQ(-1, Form->ListBox1->SelectedPosition()) << "nothing is found in a hidden list";
    Form->Edit4->clear();

    Load(Save);
    ASSERT_TRUE(Form->Edit4->isVisible());
    EXPECT_TRUE(Form->Edit4->isEnabled());
    QTest::keyClick(Form.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Form->Edit4->hasFocus());

    Form->Edit1->setText("unchanged");
    TypeText(Form->Edit4, QString::fromUtf8("剑")); // 长剑 at 1, 巨剑 at 15
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition());
    QTest::keyClick(Form->Edit4, Qt::Key_Return);
    EXPECT_EQ(15, Form->ListBox1->SelectedPosition());
    QTest::keyClick(Form->Edit4, Qt::Key_F3);
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition()) << "on from the top";
    QTest::keyClick(Form->Edit4, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(15, Form->ListBox1->SelectedPosition());
    EXPECT_EQ("unchanged", Edits()[0]) << "a selection by program runs no click";

    Form->Edit4->clear();
    QTest::keyClicks(Form->Edit4, "LONG_SWORD");
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition());
    EXPECT_FALSE(Form->Edit4->NothingFound());
    QTest::keyClicks(Form->Edit4, "zzz");
    EXPECT_TRUE(Form->Edit4->NothingFound());
    EXPECT_EQ(1, Form->ListBox1->SelectedPosition()) << "the selection stays";
    EXPECT_EQ(16, Form->ListBox1->Count()) << "nothing is hidden";

    QTest::keyClick(Form->Edit4, Qt::Key_Escape);
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

TEST_F(main_window, after_a_load_tab_cycles_the_controls_without_the_find_box) {
    Load(Save);
    Form->ListBox1->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 9; ++i) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<QWidget*> expected{Form->ListBox1, Form->ListBox2, Form->Button2,
                                         Form->ListBox3, Form->Edit1,    Form->Edit2,
                                         Form->Edit3,    Form->Button3,  Form->ListBox1};
    EXPECT_EQ(expected, visited);
}
