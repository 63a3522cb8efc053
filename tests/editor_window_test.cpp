// The Qt window: the shared scenarios' driver, and what only this toolkit has.
#include "WindowScenarios.h"

#include "editor/qt/Unit1.h"
#include "platform/Errors.h"
#include "platform/qt/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace window_test {

namespace {

// Drives the real form for the shared scenarios, with input sent as Qt events and results read
// back from the widgets. Open() has to come first, since nearly all the other calls use Form
// without a check.
class QtDriver : public WindowDriver {
  public:
    // Empty until Open(). Close() closes the window but keeps the object, so IsOpen() can still be
    // asked afterwards.
    std::unique_ptr<TForm1> Form;

    // The throttle is switched for the whole program, not for one form, so the destructor has to
    // turn it on again.
    QtDriver() { platform::qt::SetYieldThrottle(false); }
    ~QtDriver() override {
        // Destroyed by hand because members go only after the destructor's body, when the throttle
        // would already be back on.
        Form.reset();
        platform::qt::SetYieldThrottle(true);
    }
    QWidget* Widget(ControlId id) const { return Form->Control(id); }
    // The cast is unchecked: pass only the id of a list.
    platform::qt::TListBox* List(ControlId id) const {
        return static_cast<platform::qt::TListBox*>(Widget(id));
    }

    void Open(const std::string& gameFolder) override {
        Form = std::make_unique<TForm1>(gameFolder);
        Form->show();
        // Without an active window QApplication::focusWidget() is null, and Focused() would find
        // nothing.
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void Close() override { Form->close(); }
    bool IsOpen() override { return Form->isVisible(); }
    std::string Title() override { return Form->windowTitle().toStdString(); }
    std::string ApplicationTitle() override {
        return platform::DefaultApplicationTitle("Project1");
    }
    int Scaled(int pixels) override { return pixels; }
    Place PlaceOf(ControlId control) override {
        // The position is relative to the parent widget. The size comes from width() and height(),
        // because QRect::right() is left + width - 1.
        const QRect place = Widget(control)->geometry();
        return {place.left(), place.top(), place.width(), place.height()};
    }
    bool Visible(ControlId control) override { return Widget(control)->isVisible(); }
    bool Enabled(ControlId control) override { return Widget(control)->isEnabled(); }
    std::string Text(ControlId control) override {
        // QWidget has no text of its own, so each kind that has one is tried in turn. Any other
        // control, such as a list, gives an empty string.
        QWidget* widget = Widget(control);
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            return box->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text().toStdString();
        return {};
    }
    void SetText(ControlId box, const std::string& text) override {
        static_cast<QLineEdit*>(Widget(box))->setText(QString::fromStdString(text));
    }
    void Click(ControlId button) override { QTest::mouseClick(Widget(button), Qt::LeftButton); }
    void ClickEntry(ControlId list, int index) override {
        platform::qt::TListBox* box = List(list);
        // Qt may put off laying out a list after its entries change. Doing it now keeps scrollTo()
        // and visualRect() from working with old positions.
        box->doItemsLayout();
        box->scrollTo(box->model()->index(index, 0));
        // Entries are as wide as the scroll extent: press near their left end, which is in view.
        const QRect entry = box->visualRect(box->model()->index(index, 0));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          QPoint(entry.left() + 5, entry.center().y()));
    }
    void Focus(ControlId control) override { Widget(control)->setFocus(); }
    // Empty both when nothing has the focus and when a widget outside the layout table has it.
    std::optional<ControlId> Focused() override {
        for (const auto& control : editor::layout::Controls)
            if (Widget(control.Id) == QApplication::focusWidget())
                return control.Id;
        return std::nullopt;
    }
    void Press(ControlId target, Key key, Held held) override {
        // A key missing from this table makes at() throw std::out_of_range, so a new Key used by a
        // scenario needs an entry here.
        static const std::map<Key, Qt::Key> keys{
            {Key::Tab, Qt::Key_Tab},   {Key::Down, Qt::Key_Down},     {Key::End, Qt::Key_End},
            {Key::Home, Qt::Key_Home}, {Key::Return, Qt::Key_Return}, {Key::Escape, Qt::Key_Escape},
            {Key::F3, Qt::Key_F3},     {Key::F, Qt::Key_F},           {Key::Y, Qt::Key_Y},
            {Key::Z, Qt::Key_Z}};
        const std::map<Held, Qt::KeyboardModifiers> modifierOf{
            {Held::Nothing, Qt::NoModifier},
            {Held::Shift, Qt::ShiftModifier},
            {Held::Control, Qt::ControlModifier},
            {Held::ControlShift, Qt::ControlModifier | Qt::ShiftModifier}};
        const Qt::KeyboardModifiers modifiers = modifierOf.at(held);
        QTest::keyClick(Widget(target), keys.at(key), modifiers);
    }
    void Type(ControlId target, const std::string& utf8) override {
        // As an input method delivers it: key events carrying text, which keyClicks cannot do
        // beyond ASCII.
        for (QChar c : QString::fromStdString(utf8)) {
            // Qt's codes for A-Z and 0-9 equal their ASCII values, so "z" is sent as Qt::Key_Z
            // with the text "z". Everything else, spaces and punctuation included, goes as
            // Key_unknown and counts by its text alone.
            const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80
                                    ? Qt::Key(c.toUpper().unicode())
                                    : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Widget(target), &press);
        }
    }
    void Wait(int milliseconds) override { QTest::qWait(milliseconds); }
    void AtNextTurn(std::function<void()> step) override {
        // A zero timer fires once events are processed again, also inside the loop of a modal
        // dialog, so a step can be queued before a call that blocks. With the form as its context,
        // the step is dropped if the form is destroyed first.
        QTimer::singleShot(0, Form.get(), std::move(step));
    }
    const platform::TStrings& Entries(ControlId list) override { return List(list)->Entries(); }
    // Reads the text the model hands the view for display, whereas Entries() gives the strings the
    // list holds.
    std::string EntryShown(ControlId list, int index) override {
        return List(list)->model()->index(index, 0).data().toString().toStdString();
    }
    // The result is in viewport coordinates and holds only until the list scrolls or changes.
    QRect EntryRect(ControlId list, int index) {
        platform::qt::TListBox* box = List(list);
        box->doItemsLayout();
        box->scrollTo(box->model()->index(index, 0));
        return box->visualRect(box->model()->index(index, 0));
    }
    EntryImage DrawnEntry(ControlId list, int index) override {
        QRect entry = EntryRect(list, index);
        // An entry can be wider than the visible part of the list; a fixed width gives all images
        // the same width for comparing.
        entry.setWidth(60);
        const QImage image = List(list)->viewport()->grab(entry).toImage();
        EntryImage drawn{image.width(), {}};
        // Pixels are stored row by row, so (x, y) is at y * width + x. The mask drops the alpha
        // byte and leaves plain RGB.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn.Pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
        return drawn;
    }
    std::string TipOver(ControlId list, int index) override {
        // As the view hears of a mouse that rests on the entry.
        QWidget* viewport = List(list)->viewport();
        const QPoint at = EntryRect(list, index).topLeft() + QPoint(5, 5);
        QHelpEvent rest(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        // A tip being hidden keeps its text for a while: one the view never shows stays apart.
        const QString none = "(none)";
        QToolTip::showText(viewport->mapToGlobal(at), none, viewport);
        QApplication::sendEvent(viewport, &rest);
        // If the view shows no tip, either none is visible or the placeholder is still there; both
        // come out as an empty string.
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : none;
        QToolTip::hideText();
        return shown == none ? "" : shown.toStdString();
    }
    int Selected(ControlId list) override { return List(list)->SelectedPosition(); }
    void Select(ControlId list, int index) override { List(list)->SelectPosition(index); }
    bool NothingFound() override { return Form->Finder().NothingFound(); }
};

} // namespace

// QtDriver is local to this file, so the shared scenarios get one through this function and see
// only the WindowDriver interface.
std::unique_ptr<WindowDriver> MakeWindowDriver() {
    return std::make_unique<QtDriver>();
}

namespace {

class qt_window : public WindowTest {
  protected:
    // The cast relies on Window having come from MakeWindowDriver() above, and the form must
    // already be open.
    TForm1& Form() { return *static_cast<QtDriver&>(*Window).Form; }
};

TEST_F(qt_window, message_boxes_copy_their_text) {
    const std::string title = platform::DefaultApplicationTitle("Project1");
    auto box = platform::qt::MakeBox(platform::ErrorBox(title, "List index out of bounds (7)"));
    EXPECT_EQ("List index out of bounds (7)", box->text().toStdString());
    EXPECT_EQ(QMessageBox::Critical, box->icon());
    // show() returns at once, where exec() would block the test until somebody answered.
    box->show();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("List index out of bounds (7)"))
        << QApplication::clipboard()->text().toStdString();

    auto confirmation =
        platform::qt::MakeBox(platform::ConfirmationBox(title, editor::SavedMessage));
    EXPECT_EQ(QMessageBox::NoIcon, confirmation->icon());
    // Stops the test here if the count is wrong, because the next lines index the first button.
    // That one button has to serve both Enter and Esc.
    ASSERT_EQ(1, confirmation->buttons().size());
    EXPECT_EQ("OK", confirmation->buttons()[0]->text().toStdString());
    EXPECT_EQ(confirmation->buttons()[0], confirmation->escapeButton());
    EXPECT_EQ(confirmation->buttons()[0], confirmation->defaultButton());

    auto question =
        platform::qt::MakeBox(platform::QuestionBox(title, editor::ChangedOnDiskQuestion));
    ASSERT_EQ(2, question->buttons().size());
    EXPECT_EQ(QMessageBox::Question, question->icon());
    EXPECT_EQ("No", question->defaultButton()->text().toStdString()) << "Enter answers No";
    EXPECT_EQ("No", question->escapeButton()->text().toStdString()) << "Esc answers No";
    question->show();
    QTest::keyClick(question.get(), Qt::Key_Return);
    // clickedButton() is null until a button was pressed, so this has to hold before its text is
    // read.
    ASSERT_NE(nullptr, question->clickedButton());
    EXPECT_EQ("No", question->clickedButton()->text().toStdString()) << "Enter answers No";
}

// A scroll bar's maximum is the content width less the visible width: a viewport 140 pixels wide
// would give 500 - 140 = 360. Pending events are handled first so that the range is up to date.
TEST_F(qt_window, lists_scroll_sideways_over_500_pixels) {
    Load(Save);
    for (auto* list : {Form().ListBox1, Form().ListBox3}) {
        QApplication::processEvents();
        EXPECT_EQ(500 - list->viewport()->width(), list->horizontalScrollBar()->maximum());
    }
}

// Controls sit at fixed places: shrinking the window may cut them off but must not rearrange them.
TEST_F(qt_window, resizing_moves_no_control) {
    const QRect before = Form().Button3->geometry();
    Form().resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(before, Form().Button3->geometry());
}

// Qt reports the keypad's Enter as Key_Enter, not Key_Return, so it needs a test of its own. One
// started file dialog shows that the button was pressed.
TEST_F(qt_window, keypad_enter_presses_the_focused_button) {
    Form().Button1->setFocus();
    QTest::keyClick(Form().Button1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(1u, Dialogs.FileDialogStarts.size());
}

TEST_F(qt_window, the_whole_frame_lies_on_the_screen) {
    // The window system may place and frame the window some time after it is shown, so both checks
    // are retried for a while. The frame includes the title bar and borders, which geometry()
    // leaves out.
    QTRY_VERIFY(Form().frameGeometry().width() >= 783);
    QTRY_VERIFY(Form().screen()->availableGeometry().contains(Form().frameGeometry()));
}

// The tint has to go away again: once "sword" finds an entry the style sheet must be empty, not
// merely another colour.
TEST_F(qt_window, the_find_box_tints_itself_when_nothing_matches) {
    Load(Save);
    QTest::keyClicks(Form().Edit4, "zzz");
    EXPECT_TRUE(Form().Edit4->styleSheet().contains("#ffd0d0"));
    EXPECT_EQ(QString::fromUtf8(editor::NoMatchTip), Form().Edit4->toolTip());
    Form().Edit4->clear();
    QTest::keyClicks(Form().Edit4, "sword");
    EXPECT_TRUE(Form().Edit4->styleSheet().isEmpty());
}

} // namespace
} // namespace window_test
