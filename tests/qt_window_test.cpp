// The Qt window: the shared scenarios' driver, and what only this toolkit has.
#include "WindowScenarios.h"

#include "FormAccess.h"
#include "demo/DemoGame.h"
#include "editor/Messages.h"
#include "window/Colours.h"
#include "window/qt/Application.h"
#include "window/qt/Table.h"
#include "window/qt/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

namespace window_test {

namespace {

// Finds every control by the object name the layout gives it and feeds it synthesised Qt events,
// which are handled before the call returns. Only AtNextTurn and what the form itself puts off
// need a turn of the event loop.
class QtDriver : public WindowDriver {
  public:
    // Empty until Open, and the methods that use it do not check, so Open has to come first. Close
    // only hides the window from the driver's side; the object stays for IsOpen to ask.
    std::unique_ptr<TForm1> Form;
    // The application's palette as it was before the first SetThemeColours; empty means there is
    // nothing to put back.
    std::optional<QPalette> DesktopPalette;

    // The palette belongs to the whole process and would carry over into the next test. The form
    // goes first, so that no window of this test has to react to the palette changing back.
    ~QtDriver() override {
        Form.reset();
        if (DesktopPalette)
            QApplication::setPalette(*DesktopPalette);
    }
    // Null while no child of that name exists, as with the overview before the first paint.
    // Visible allows for that; callers that use the result directly need the control to be there.
    QWidget* Widget(ControlId id) const {
        return Form->findChild<QWidget*>(window::layout::Spec(id).Name);
    }
    // The cast is unchecked: id has to name a control that was built as a TListBox, so not
    // ListView1. View is the one to use where either kind may come.
    window::qt::TListBox* List(ControlId id) const {
        return static_cast<window::qt::TListBox*>(Widget(id));
    }
    // A list or the overview.
    QAbstractItemView* View(ControlId id) const {
        return qobject_cast<QAbstractItemView*>(Widget(id));
    }
    window::qt::TTable* Table() const {
        return static_cast<window::qt::TTable*>(Widget(ControlId::ListView1));
    }

    // The ASSERT at the end records a fatal failure but returns from Open alone; the caller runs
    // on unless it looks for that failure itself.
    void Open(const std::string& gameFolder) override {
        Form = std::make_unique<TForm1>(gameFolder);
        window::FormAccess::RunEveryYield(*Form);
        Form->show();
        // Offscreen no window manager activates it; newer Qt deprecates this in favour of one.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(Form.get());
        QT_WARNING_POP
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void Close() override { Form->close(); }
    bool IsOpen() override { return Form->isVisible(); }
    std::string Title() override { return Form->windowTitle().toStdString(); }
    std::string ApplicationTitle() override { return window::DefaultApplicationTitle("Project1"); }
    // Positions here are in Qt's own device-independent pixels, the unit geometry() reports, so a
    // layout figure needs no conversion.
    int Scaled(int pixels) override { return pixels; }
    // geometry() is relative to the parent widget, not to the screen.
    Place PlaceOf(ControlId control) override {
        const QRect place = Widget(control)->geometry();
        return {place.left(), place.top(), place.width(), place.height()};
    }
    bool Visible(ControlId control) override {
        QWidget* widget = Widget(control); // the overview is made after the first paint
        return widget != nullptr && widget->isVisible();
    }
    bool Enabled(ControlId control) override { return Widget(control)->isEnabled(); }
    // A control that is neither field, label nor button, such as a list, gives an empty string.
    std::string Text(ControlId control) override {
        QWidget* widget = Widget(control);
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            return box->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text().toStdString();
        return {};
    }
    // setText emits textChanged but not textEdited, so a handler of the user's own edits does not
    // hear of it; Type goes through the field's key handling instead.
    void SetText(ControlId box, const std::string& text) override {
        static_cast<QLineEdit*>(Widget(box))->setText(QString::fromStdString(text));
    }
    void Click(ControlId button) override { QTest::mouseClick(Widget(button), Qt::LeftButton); }
    void ClickEntry(ControlId list, int index) override {
        QAbstractItemView* box = View(list);
        // Qt puts off laying out items after a change. Forcing it now gives scrollTo and
        // visualRect the current positions rather than those from before the change.
        box->doItemsLayout();
        box->scrollTo(box->model()->index(index, 0));
        // Entries are as wide as the scroll extent: press near their left end, which is in view.
        const QRect entry = box->visualRect(box->model()->index(index, 0));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          QPoint(entry.left() + 5, entry.center().y()));
    }
    void Focus(ControlId control) override { Widget(control)->setFocus(); }
    std::optional<ControlId> Focused() override {
        for (const auto& control : window::layout::Controls)
            if (Widget(control.Id) == QApplication::focusWidget())
                return control.Id;
        return std::nullopt;
    }
    // Sends a press and a release through QTest, which offers the key to shortcuts before the
    // widget gets it. A Key that is not in the table makes at() throw std::out_of_range, so a new
    // one needs its line here.
    void Press(ControlId target, Key key, Held held) override {
        static const std::map<Key, Qt::Key> keys{{Key::Tab, Qt::Key_Tab},
                                                 {Key::Down, Qt::Key_Down},
                                                 {Key::End, Qt::Key_End},
                                                 {Key::Home, Qt::Key_Home},
                                                 {Key::Return, Qt::Key_Return},
                                                 {Key::Escape, Qt::Key_Escape},
                                                 {Key::Delete, Qt::Key_Delete},
                                                 {Key::F3, Qt::Key_F3},
                                                 {Key::C, Qt::Key_C},
                                                 {Key::F, Qt::Key_F},
                                                 {Key::V, Qt::Key_V},
                                                 {Key::Y, Qt::Key_Y},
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
            // Qt's codes for letters and digits are the upper-case ASCII values: 's' becomes 'S',
            // 0x53, which is Qt::Key_S. Other characters go out as Key_unknown, and the field
            // takes them from the event's text. The loop steps through UTF-16 units, so a
            // character outside the basic plane would arrive as two events.
            const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80
                                    ? Qt::Key(c.toUpper().unicode())
                                    : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Widget(target), &press);
        }
    }
    // A zero timer fires from the event loop, not from inside this call. With the form as its
    // context, the step is dropped if the form is destroyed first.
    void AtNextTurn(std::function<void()> step) override {
        QTimer::singleShot(0, Form.get(), std::move(step));
    }
    const platform::TStrings& Entries(ControlId list) override { return List(list)->Entries(); }
    // Asks the model for its display text, the string the view draws, where Entries gives the
    // strings the list was filled with.
    std::string EntryShown(ControlId list, int index) override {
        return List(list)->model()->index(index, 0).data().toString().toStdString();
    }
    // The rectangle is in viewport coordinates and holds only until the next scroll: asking for
    // another entry may move this one.
    QRect EntryRect(ControlId list, int index) {
        QAbstractItemView* box = View(list);
        box->doItemsLayout();
        box->scrollTo(box->model()->index(index, 0));
        return box->visualRect(box->model()->index(index, 0));
    }
    int InkHeight(ControlId control) override {
        // The line and the ink of the tallest characters, as the font measures them.
        const QFontMetrics metrics(Widget(control)->font());
        // Ink is measured from the baseline with y growing downwards, so its top is negative, and
        // bottom() is the last row inside, hence the + 1. With ascent 12 and descent 3, ink from
        // -14 to 3 gives above 14 and below 4, so 18 in all.
        int above = metrics.ascent(), below = metrics.descent();
        for (const QChar character : QString::fromUtf8("箭马gy")) {
            const QRect ink = metrics.tightBoundingRect(QString(character));
            above = std::max(above, -ink.top());
            below = std::max(below, ink.bottom() + 1);
        }
        return above + below;
    }
    // For a list this is the height of its first row, so the list needs at least one entry; an
    // empty one gives 0.
    int LineRoom(ControlId control) override {
        if (auto* list = qobject_cast<QAbstractItemView*>(Widget(control)))
            return list->visualRect(list->model()->index(0, 0)).height();
        // A field's room is its contents less one pixel at the top and one at the bottom: contents
        // 22 high leave 20. Other controls count their full height.
        QWidget* widget = Widget(control);
        return qobject_cast<QLineEdit*>(widget) != nullptr
                   ? widget->contentsRect().adjusted(0, 1, 0, -1).height() // the text's
                   : widget->height();
    }
    bool SetThemeColours(uint32_t background, uint32_t text) override {
        // Saved on the first call only. A second call would otherwise save the test's own colours
        // as the desktop's, and the destructor would restore those.
        if (!DesktopPalette)
            DesktopPalette = QApplication::palette();
        QPalette palette = QApplication::palette(); // as a desktop's theme gives it
        palette.setColor(QPalette::Base, QColor::fromRgb(background));
        palette.setColor(QPalette::Text, QColor::fromRgb(text));
        QApplication::setPalette(palette);
        return true;
    }
    // The mask drops the alpha byte, leaving 0xRRGGBB, the form SetThemeColours takes, so the two
    // can be compared directly. In a field 200 pixels wide, x runs from 3 to 99.
    std::vector<uint32_t> DrawnFieldText(ControlId field) override {
        const QImage image = Widget(field)->grab().toImage();
        std::vector<uint32_t> pixels;
        for (int y = 3; y < image.height() - 3; ++y) // inside the frame, left of the clear icon
            for (int x = 3; x < image.width() / 2; ++x)
                pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
        return pixels;
    }
    EntryImage DrawnEntry(ControlId list, int index) override {
        QRect entry = EntryRect(list, index);
        // An entry can be far wider than the viewport. A fixed 60 pixels keeps the picture small
        // and gives different entries pictures of one size to compare.
        entry.setWidth(60);
        const QImage image = View(list)->viewport()->grab(entry).toImage();
        EntryImage drawn{image.width(), {}};
        // Pixels go in row by row, so the one at (x, y) is at y * width + x.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn.Pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
        return drawn;
    }
    std::string TipOver(ControlId list, int index) override {
        // As the view hears of a mouse that rests on the entry.
        QWidget* viewport = View(list)->viewport();
        // The help event wants the point twice: in the viewport, to find the entry, and on the
        // screen, to place the tip. EntryRect scrolls the entry into view first, so both points
        // are taken after that.
        const QPoint at = EntryRect(list, index).topLeft() + QPoint(5, 5);
        QHelpEvent rest(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        // A tip being hidden keeps its text for a while: one the view never shows stays apart.
        const QString none = "(none)";
        QToolTip::showText(viewport->mapToGlobal(at), none, viewport);
        QApplication::sendEvent(viewport, &rest);
        // The placeholder still up means the view showed nothing of its own, and no visible tip
        // means it hid the placeholder; both end as an empty string. Any other text is the entry's
        // tip.
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : none;
        QToolTip::hideText();
        return shown == none ? "" : shown.toStdString();
    }
    int Selected(ControlId list) override {
        return list == ControlId::ListView1 ? Table()->SelectedRow()
                                            : List(list)->SelectedPosition();
    }
    // Calls the list directly, without a mouse event; ClickEntry is the way to act as the user
    // does. The overview cannot be passed, since List casts without a check.
    void Select(ControlId list, int index) override { List(list)->SelectPosition(index); }
    std::vector<std::string> Cells(int row) override {
        std::vector<std::string> cells;
        for (int column = 0; column < window::TableColumnCount; ++column)
            cells.push_back(Table()->model()->index(row, column).data().toString().toStdString());
        return cells;
    }
    bool NothingFound() override { return window::FormAccess::Find(*Form).NothingFound(); }
    std::string ClipboardText() override { return QApplication::clipboard()->text().toStdString(); }
    // The widget that takes a drop over the first caption, as Qt finds it: the first one up
    // from the widget under the mouse that accepts drops; none when none does.
    QWidget* DropTarget() const {
        QWidget* widget = Widget(ControlId::Label1);
        while (widget != nullptr && !widget->acceptDrops())
            widget = widget->parentWidget();
        return widget;
    }
    // Stops after the drag has entered: nothing is dropped, so the form is asked only whether it
    // would take the file.
    bool AcceptsDrop() override {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/x.sav")});
        return Entered(data) != nullptr;
    }
    // Drags data over the window; the widget that accepted it, or none.
    QWidget* Entered(QMimeData& data) {
        QWidget* target = DropTarget();
        if (target == nullptr)
            return nullptr;
        // An event's position is in the receiver's own coordinates, so the point over the caption
        // is carried over to the target through the screen.
        const QPoint at =
            target->mapFromGlobal(Widget(ControlId::Label1)->mapToGlobal(QPoint(5, 5)));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt creates drag events as ignored, so an accepted one means that a handler said yes.
        return enter.isAccepted() ? target : nullptr;
    }
    // Enters first and drops only where the drag was accepted, the order in which Qt delivers
    // them. A refused drag returns quietly, so a test has to check the outcome to notice it.
    void Drop(const std::vector<std::string>& paths) override {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        QWidget* target = Entered(data);
        if (target == nullptr)
            return;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void StartWith(const std::string& save) override {
        Form->LoadAtStart(save);
        // Steps of the next turn run in the order asked for: once this one has, so has the load.
        bool loaded = false;
        // The step writes to a local by reference; the loop below does not end before the step has
        // run, so the local outlives that use.
        AtNextTurn([&loaded] { loaded = true; });
        // WaitForMoreEvents sleeps until something arrives instead of spinning.
        while (!loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

} // namespace

// Outside the unnamed namespace so that other source files can link to it, while QtDriver itself
// stays private to this one.
std::unique_ptr<WindowDriver> MakeWindowDriver() {
    return std::make_unique<QtDriver>();
}

namespace {

class qt_window : public WindowTest {
  protected:
    // The downcast holds as long as Window came from MakeWindowDriver above, which makes a
    // QtDriver.
    QtDriver& Driver() { return static_cast<QtDriver&>(*Window); }
    TForm1& Form() { return *Driver().Form; }
    QLineEdit* FindField() { return static_cast<QLineEdit*>(Driver().Widget(ControlId::Edit4)); }
};

// Runs look on the next box the program shows, once it is up, then presses Enter in it.
void OnNextBox(std::function<void(QMessageBox&)> look) {
    // Call this before the code that opens the box: a modal box blocks its caller, and the timer
    // then fires inside the box's own event loop. The timer lives on the heap because it outlasts
    // this function, and it keeps polling until a box appears. Whatever look captures by reference
    // has to live until then.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before look runs, since look may process events and another tick would start it
        // again. deleteLater, because the timer is still in the middle of its own signal.
        poll->stop();
        poll->deleteLater();
        look(*box);
        // Presses the default button, which closes the box and lets the blocked caller go on. This
        // happens even when an ASSERT in look fails, as that only leaves look.
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start();
}

std::vector<std::string> ButtonTexts(const QMessageBox& box) {
    std::vector<std::string> texts;
    for (QAbstractButton* button : box.buttons())
        texts.push_back(button->text().toStdString());
    return texts;
}

TEST_F(qt_window, the_boxes_show_their_kind_and_copy_their_text) {
    Script.reset(); // the boxes are shown
    const std::string title = window::DefaultApplicationTitle("Project1");
    OnNextBox([&](QMessageBox& box) {
        EXPECT_EQ(title, box.windowTitle().toStdString());
        EXPECT_EQ("List index out of bounds (7)", box.text().toStdString());
        EXPECT_EQ(QMessageBox::Critical, box.icon());
        // Qt's message box answers Ctrl+C by copying its title and buttons along with the text, so
        // the check is for contains rather than equality.
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text().contains("List index out of bounds (7)"))
            << QApplication::clipboard()->text().toStdString();
    });
    Form().ShowError("List index out of bounds (7)");

    // With a single button, Esc and Enter both have to lead to OK.
    OnNextBox([](QMessageBox& box) {
        EXPECT_EQ(QMessageBox::NoIcon, box.icon());
        ASSERT_EQ(std::vector<std::string>{"OK"}, ButtonTexts(box));
        EXPECT_EQ(box.buttons()[0], box.escapeButton());
        EXPECT_EQ(box.buttons()[0], box.defaultButton());
    });
    Form().ShowMessage(editor::SavedMessage);

    OnNextBox([](QMessageBox& box) {
        EXPECT_EQ(QMessageBox::Question, box.icon());
        EXPECT_EQ((std::vector<std::string>{"Yes", "No"}), ButtonTexts(box));
        // Only the presence of a default button is checked here. Which one it is shows in the
        // result of AskYesNo below, because OnNextBox answers with Enter.
        ASSERT_NE(nullptr, box.defaultButton());
        EXPECT_EQ("No", box.escapeButton()->text().toStdString()) << "Esc answers No";
    });
    EXPECT_FALSE(Form().AskYesNo(editor::ChangedOnDiskQuestion)) << "Enter answers No";
}

TEST_F(qt_window, lists_scroll_sideways_over_500_pixels) {
    Load(Save);
    for (ControlId id : {ControlId::ListBox1, ControlId::ListBox3}) {
        auto* list = Driver().List(id);
        // Lets the layout that is still pending run, as it sets the scroll bar's range.
        QApplication::processEvents();
        // The range is the width of the content less the part in view: with a viewport of 180
        // pixels, the maximum is 320.
        EXPECT_EQ(500 - list->viewport()->width(), list->horizontalScrollBar()->maximum());
    }
}

TEST_F(qt_window, a_wheel_notch_scrolls_a_list_by_whole_rows) {
    Load(Save);
    auto* list = Driver().List(ControlId::ListBox1);
    std::vector<std::string> entries;
    // Enough rows that two notches do not reach the end, where scrolling would stop short of the
    // expected row.
    for (int k = 0; k < 200; ++k)
        entries.push_back("itm_" + std::to_string(k) + " ");
    list->Entries().Assign(entries);
    QApplication::processEvents();
    // The lines per notch are a setting, so the expected row is worked out from it: with 3 lines,
    // row 3 is on top after the first notch and row 6 after the second. An angle of -120 is one
    // notch downwards.
    const int lines = QApplication::wheelScrollLines();
    for (int notch = 1; notch <= 2; ++notch) {
        const QPoint inside(5, 5);
        QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        const QModelIndex top = list->indexAt({1, 0});
        EXPECT_EQ(notch * lines, top.row());
        EXPECT_EQ(0, list->visualRect(top).top()) << "the top row shows whole";
    }
}

TEST_F(qt_window, resizing_moves_no_control) {
    QWidget* save = Driver().Widget(ControlId::Button3);
    const QRect before = save->geometry();
    Form().resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(before, save->geometry());
}

TEST_F(qt_window, the_overview_fills_the_height_and_any_width_beyond_its_own) {
    Load(Save);
    QWidget* table = Driver().Widget(ControlId::ListView1);
    Form().resize(1400, 600);
    QApplication::processEvents();
    // Left edge 775, and 16 pixels free at the right, top and bottom: a window of 1400 by 600
    // leaves 609 by 568.
    EXPECT_EQ(QRect(775, 16, 1400 - 775 - 16, 600 - 32), table->geometry());
    Form().resize(900, 500);
    QApplication::processEvents();
    // At 900 wide only 109 would be left, so the width stays at 510 and the table runs past the
    // window's right edge, to 1285. The height still follows: 500 - 32 = 468.
    EXPECT_EQ(QRect(775, 16, 510, 500 - 32), table->geometry()) << "never narrower than its own";
}

// The focus and selection events the accessibility layer hands a screen reader: the widget each
// names.
std::vector<QObject*> FocusEvents, SelectionEvents;
// Qt takes a plain function pointer as its update handler, which cannot capture anything, so the
// events are gathered in globals. The test empties them before it starts.
void RecordFocus(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus)
        FocusEvents.push_back(event->object());
    if (event->type() == QAccessible::Selection || event->type() == QAccessible::SelectionAdd)
        SelectionEvents.push_back(event->object());
}

TEST_F(qt_window, focus_events_come_only_from_the_control_that_has_the_focus) {
    // The platform's accessibility is on once it has found the accessibility bus.
    for (int turn = 0; turn < 300 && !QAccessible::isActive(); ++turn)
        QTest::qWait(10);
    // Reached after at most 300 waits of 10 ms, about 3 seconds. Without a bus the test is
    // skipped, but where the environment says one was started, the same silence is a failure.
    if (!QAccessible::isActive()) {
        if (qEnvironmentVariableIsSet("EDITOR_ACCESSIBILITY_BUS"))
            FAIL() << "the accessibility bus was started, and Qt's accessibility stayed off";
        GTEST_SKIP() << "no accessibility bus: scripts/test/with-accessibility-bus.sh runs this";
    }
    Load(Save);
    // Installed after the load, so the load's own events stay out. While it is in place it gets
    // the events instead of the handler it replaces, which is kept to be put back.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&RecordFocus);
    FocusEvents.clear();
    SelectionEvents.clear();
    Window->Focus(ControlId::ListBox2);
    Window->Press(ControlId::ListBox2, Key::Down); // the item and modifier lists follow the slot
    Window->Press(ControlId::ListBox2, Key::Down);
    Window->Focus(ControlId::Edit4);
    Window->Type(ControlId::Edit4, "sword"); // the item list follows the find
    // Put back before the first ASSERT, which would leave the test early with the recorder still
    // installed.
    QAccessible::installUpdateHandler(before);
    // With no events at all, the loop below would pass without checking anything.
    ASSERT_FALSE(FocusEvents.empty()) << "the slot list's own";
    for (QObject* object : FocusEvents)
        EXPECT_TRUE(object == Driver().Widget(ControlId::ListBox2) ||
                    object == Driver().Widget(ControlId::Edit4))
            << "a focus event from "
            << (object != nullptr ? object->objectName().toStdString() : "");
}

// A plain TEST without the fixture, because the form has to be looked at before it is shown and no
// driver may have opened it.
TEST(qt_window_start, nothing_of_the_overview_exists_before_the_first_paint) {
    testing_support::TempDir game;
    demo::WriteDemoGame(testing_support::NativePath(game.Folder()));
    TForm1 form(game.Folder());
    EXPECT_EQ(nullptr, form.findChild<QWidget*>("ListView1"));
    // show() only asks for a paint; the overview appears in a later turn, so the loop below gives
    // it up to 100 waits of 10 ms.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int turn = 0; turn < 100 && form.findChild<QWidget*>("ListView1") == nullptr; ++turn)
        QTest::qWait(10);
    EXPECT_NE(nullptr, form.findChild<QWidget*>("ListView1")) << "made once the window is shown";
}

TEST_F(qt_window, the_find_field_gets_its_clear_icon_at_the_turn_after_the_load) {
    Load(Save);
    // Has to come before any events are processed: the turn run on the next line is the one that
    // switches the icon on.
    EXPECT_FALSE(FindField()->isClearButtonEnabled()) << "the icon's lookup is not the load's";
    QApplication::processEvents();
    EXPECT_TRUE(FindField()->isClearButtonEnabled());
}

// The keypad's Enter is a key of its own in Qt, Key_Enter rather than Key_Return. One recorded
// file dialog shows that it pressed the button, and pressed it once.
TEST_F(qt_window, keypad_enter_presses_the_focused_button) {
    QWidget* load = Driver().Widget(ControlId::Button1);
    load->setFocus();
    QTest::keyClick(load, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(1u, Dialogs.FileDialogStarts.size());
}

TEST_F(qt_window, the_whole_frame_lies_on_the_screen) {
    // qWaitFor rather than QTRY_: newer Qt's QTRY_ narrows its timeout where warnings are errors.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form().frameGeometry().width() >= 783; }));
    // frameGeometry includes the title bar and borders, and availableGeometry leaves out the space
    // that panels take. The window system may place the window late, so the check is repeated
    // until it holds or the wait runs out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Form().screen()->availableGeometry().contains(Form().frameGeometry()); }));
}

TEST_F(qt_window, the_find_box_tints_itself_when_nothing_matches) {
    Load(Save);
    QTest::keyClicks(FindField(), "zzz");
    EXPECT_TRUE(FindField()->styleSheet().contains("#ffd0d0"));
    EXPECT_EQ(QString::fromUtf8(window::NoMatchTip), FindField()->toolTip());
    // Without clearing, the new letters would be added to the old ones as "zzzsword", which is a
    // different search.
    FindField()->clear();
    QTest::keyClicks(FindField(), "sword");
    EXPECT_TRUE(FindField()->styleSheet().isEmpty());
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {} // namespace
} // namespace window_test

namespace window_test {
namespace {} // namespace
} // namespace window_test

namespace window_test {
namespace {

// A missing interface gets a text of its own, so a failed comparison tells it apart from an
// interface with an empty name.
std::string AccessibleText(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    return found != nullptr ? found->text(text).toStdString() : "(no interface)";
}

TEST_F(qt_window, a_screen_reader_reads_every_control_by_name_and_each_slot_by_what_it_holds) {
    Load(Save);
    EXPECT_EQ("存档物品编辑器", AccessibleText(&Form(), QAccessible::Name));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&Form());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QAccessible::Window, frame->role()) << "a frame, not a filler";
    const std::pair<ControlId, const char*> names[] = {
        {ControlId::ListBox1, "物品列表"},  {ControlId::ListBox2, "箱子号列表"},
        {ControlId::ListBox3, "前缀列表"},  {ControlId::Edit1, "箱子号"},
        {ControlId::Edit2, "物品"},         {ControlId::Edit3, "前缀"},
        {ControlId::Edit4, "查找"},         {ControlId::Edit5, "数量"},
        {ControlId::ListView1, "背包一览"}, {ControlId::Button1, "载入存档"},
        {ControlId::Button3, "保存存档"}};
    for (const auto& [id, name] : names)
        EXPECT_EQ(name, AccessibleText(Driver().Widget(id), QAccessible::Name))
            << window::layout::Spec(id).Name;
    // A caption is its field's label: the reader says it with the field.
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(Driver().Widget(ControlId::Edit2));
    ASSERT_NE(nullptr, field);
    // Each relation is a pair of the related interface and the kind of relation; first->object()
    // is the widget that does the labelling.
    const auto labels = field->relations(QAccessible::Label);
    ASSERT_EQ(1, labels.size());
    EXPECT_EQ(Driver().Widget(ControlId::Label2), labels[0].first->object());

    // Slot 3 holds item 3 with modifier 8; once changed, the reader says so and what it held.
    const auto slotEntry = [&](int position) {
        // Positions count from 0 and slots from 1, so child(2) is slot "3". The result is the
        // entry's name and description, and a missing entry is named "(no entry)" so that the
        // comparison fails readably.
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(Driver().Widget(ControlId::ListBox2));
        QAccessibleInterface* entry = list != nullptr ? list->child(position) : nullptr;
        return entry != nullptr ? std::pair{entry->text(QAccessible::Name).toStdString(),
                                            entry->text(QAccessible::Description).toStdString()}
                                : std::pair{std::string("(no entry)"), std::string()};
    };
    // Built from what the lists themselves show for item 3 and modifier 8, followed by the amount,
    // 50 of 50. The last check uses it again as the slot's state at load.
    const std::string held =
        Shown(ControlId::ListBox1, 3) + " / " + Shown(ControlId::ListBox3, 8) + "，数量 50 / 50";
    EXPECT_EQ((std::pair{std::string("3"), held}), slotEntry(2));
    // Position 35 is slot 36, the last within the capacity of 36 that the text names; position 36
    // is the first one past it.
    EXPECT_EQ("itm_no_item 无物品 / imod_plain 普通的 %s；游戏中不显示此格 (背包容量 36 格)",
              slotEntry(36).second)
        << "slot 37 lies beyond the backpack the game shows";
    // The amount field is named by its caption, which follows the slot: a shield's hit points.
    Window->ClickEntry(ControlId::ListBox2, 1);
    EXPECT_EQ("耐久", AccessibleText(Driver().Widget(ControlId::Edit5), QAccessible::Name));
    // The check before this moved to slot 2, so slot 3 is chosen again before its item is changed.
    // Choosing it also brings the modifier list back to 8, which is why the expected text below
    // keeps that modifier.
    Window->ClickEntry(ControlId::ListBox2, 2);
    Window->ClickEntry(ControlId::ListBox1, 5);
    Window->Click(ControlId::Button2);
    EXPECT_EQ((std::pair{std::string("3"), Shown(ControlId::ListBox1, 5) + " / " +
                                               Shown(ControlId::ListBox3, 8) +
                                               "；已修改，载入时：" + held}),
              slotEntry(2));
}

} // namespace
} // namespace window_test
