// The editor's window in Qt widgets.
#include "window/qt/Unit1.h"

#include "window/Colours.h"
#include "window/qt/Application.h"
#include "window/qt/Fonts.h"
#include "window/qt/Table.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "window/qt/MainIcon.xpm"

// The program's one window under its conventional name; nothing reads it, the handlers use `this`.
TForm1* Form1 = nullptr;

using window::qt::TListBox;
using namespace window::layout;

namespace {

window::KeyPress KeyPressOf(const QKeyEvent& event) {
    window::KeyPress key;
    const int code = event.key();
    key.Name = code == Qt::Key_Return || code == Qt::Key_Enter ? window::KeyName::Enter
               : code == Qt::Key_Delete                        ? window::KeyName::Delete
               : code == Qt::Key_F3                            ? window::KeyName::F3
               : code == Qt::Key_Escape                        ? window::KeyName::Escape
               : code >= Qt::Key_A && code <= Qt::Key_Z        ? window::KeyName::Letter
                                                               : window::KeyName::Other;
    if (key.Name == window::KeyName::Letter)
        key.Letter = static_cast<char>(code);
    key.Control = event.modifiers().testFlag(Qt::ControlModifier);
    key.Shift = event.modifiers().testFlag(Qt::ShiftModifier);
    key.Alt = event.modifiers().testFlag(Qt::AltModifier);
    key.Repeat = event.isAutoRepeat();
    return key;
}

// The window is a frame to a screen reader, with its title, as a main window is; a plain top-level
// widget would be a filler.
QAccessibleInterface* FrameAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

QIcon MainIcon() {
    return QIcon(QPixmap(MainIconXpm));
}

TForm1::TForm1(std::string gameFolder, QWidget* parent)
    : QWidget(parent), EditorForm(std::move(gameFolder)) {
    // Before anything asks for the window's accessible interface, which is kept once made.
    static const bool frameInstalled = [] {
        QAccessible::installFactory(&FrameAccessible);
        return true;
    }();
    (void)frameInstalled;
    setWindowTitle(WindowCaption);
    setWindowIcon(MainIcon());
    // Every control takes the window's font; the Chinese fonts come after the first paint.
    setFont(window::qt::WindowFont());
    resize(ClientWidth, ClientHeight);
    const window::ScreenRect placed = PlaceOnScreen();
    resize(placed.Width - (OuterWidth - ClientWidth), ClientHeight);
    OpenDialog1.Filter = QString::fromUtf8(OpenFilter);
    setAccessibleName(QString::fromUtf8(WindowAccessibleName));
    CreateControls();
    // A caption names its field for a screen reader, and its mnemonic would focus it.
    for (const ControlSpec& spec : Controls)
        if (const std::optional<ControlId> field = FieldCaptionedBy(spec.Id))
            static_cast<QLabel*>(Control(spec.Id))->setBuddy(Control(*field));
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::MakeControl(const ControlSpec& spec) {
    const QString caption = QString::fromUtf8(spec.Caption);
    QWidget* control = nullptr;
    switch (spec.Kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        control = label;
        break;
    }
    case ControlKind::ListBox:
        control = new TListBox(this);
        break;
    case ControlKind::Table:
        control = new window::qt::TTable(this);
        break;
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, [this, id = spec.Id] { Clicked(id); });
        control = button;
        break;
    }
    case ControlKind::Field:
    case ControlKind::FindField:
    case ControlKind::NumberField: {
        auto* box = new QLineEdit(this);
        box->setReadOnly(spec.Kind == ControlKind::Field);
        if (spec.Kind == ControlKind::FindField) {
            box->setFocusPolicy(Qt::ClickFocus); // reached by the mouse and Ctrl+F, never by Tab
            box->setAcceptDrops(false);          // a file dropped on it is a save for the window
        }
        connect(box, &QLineEdit::textEdited, this, [this, id = spec.Id] { Edited(id); });
        control = box;
        break;
    }
    }
    // Created in the tab chain's order, which Qt takes for the order of Tab.
    control->setObjectName(spec.Name);
    control->setAccessibleName(QString::fromUtf8(AccessibleName(spec.Id)));
    control->setGeometry(spec.Left, spec.Top, spec.Width, spec.Height);
    control->installEventFilter(this);
    if (!spec.ShownAtStart)
        control->hide();
    Widgets[static_cast<size_t>(spec.Id)] = control;
    if (spec.Kind == ControlKind::Table) {
        // Made after the others: its place in the tab chain is set, and its place in the window.
        constexpr auto chain = TabChain();
        const auto at = static_cast<size_t>(spec.TabIndex);
        QWidget::setTabOrder(Control(chain[at - 1]), control);
        if (at + 1 < chain.size())
            QWidget::setTabOrder(control, Control(chain[at + 1]));
        PlaceTable();
    }
}

window::ListControl& TForm1::ListControlOf(ControlId list) const {
    return *static_cast<TListBox*>(Control(list));
}

window::TableControl& TForm1::Table() const {
    return *static_cast<window::qt::TTable*>(Control(ControlId::ListView1));
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceTable();
}

void TForm1::PlaceTable() {
    // The overview fills the window's right side, as wide as the window allows.
    if (QWidget* table = Control(ControlId::ListView1)) {
        const window::ScreenRect place = TablePlace(width(), height());
        table->setGeometry(place.Left, place.Top, place.Width, place.Height);
    }
}

void TForm1::SetVisible(ControlId control, bool visible) {
    // The find field's clear icon is looked up in the icon theme's files, which takes longer than
    // the rest of a load's end: it comes at the turn after the field is first shown.
    if (visible && Spec(control).Kind == ControlKind::FindField && !ClearIconAsked) {
        ClearIconAsked = true;
        AtNextTurn([box = static_cast<QLineEdit*>(Control(control))] {
            box->setClearButtonEnabled(true);
        });
    }
    Control(control)->setVisible(visible);
}

void TForm1::SetFont(ControlId control, FontKind font) {
    Control(control)->setFont(window::qt::FontOf(font));
    if (control == ControlId::ListView1)
        static_cast<window::qt::TTable*>(Control(control))->FitRows();
    if (Spec(control).AutoSize)
        Control(control)->adjustSize();
}

void TForm1::SetText(ControlId box, const std::string& text) {
    auto* target = static_cast<QLineEdit*>(Control(box));
    target->setText(window::qt::FromUtf8(text));
    target->setCursorPosition(0);
}

void TForm1::SetCaption(ControlId label, const std::string& caption) {
    const QString text = window::qt::FromUtf8(caption);
    static_cast<QLabel*>(Control(label))->setText(text);
    if (const std::optional<ControlId> field = FieldCaptionedBy(label))
        Control(*field)->setAccessibleName(text);
}

std::string TForm1::Text(ControlId box) const {
    return window::qt::ToUtf8(static_cast<QLineEdit*>(Control(box))->text());
}

void TForm1::Focus(ControlId control, bool selectText) {
    Control(control)->setFocus(Qt::ShortcutFocusReason);
    if (selectText)
        static_cast<QLineEdit*>(Control(control))->selectAll();
}

std::string TForm1::ApplicationTitle() const {
    return window::qt::ToUtf8(window::qt::ApplicationTitle());
}

void TForm1::ShowNoMatch(bool noMatch) {
    // A red tint says nothing matched; the selection stays where it was.
    auto* box = static_cast<QLineEdit*>(Control(ControlId::Edit4));
    // A tint chosen against the field's own colours, light or dark, with its text kept.
    const QPalette& palette = box->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor tint = window::qt::QColourOf(window::NoMatchColourFor(
        window::qt::ColourOf(palette.color(QPalette::Base)), window::qt::ColourOf(text)));
    box->setStyleSheet(
        noMatch ? QString("QLineEdit { background: %1; color: %2; }").arg(tint.name(), text.name())
                : QString());
    box->setToolTip(noMatch ? QString::fromUtf8(window::NoMatchTip) : QString());
}

void TForm1::AtNextTurn(std::function<void()> step) {
    QTimer::singleShot(0, this, std::move(step));
}

void TForm1::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(window::qt::FromUtf8(text));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(window::qt::ToUtf8(url.isLocalFile() ? url.toLocalFile() : url.toString()));
    event->acceptProposedAction();
    FilesDropped(paths);
}

window::ScreenRect TForm1::PlaceOnScreen() {
    window::ScreenRect frame{FrameLeft, FrameTop, OuterWidth, OuterHeight};
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        frame = PlacedFrame({area.left(), area.top(), area.width(), area.height()});
    }
    move(frame.Left, frame.Top);
    return frame;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FramePlaced)
        return;
    FramePlaced = true;
    // The frame is known once the window is mapped: give the outer frame its fixed size.
    QTimer::singleShot(0, this, [this] {
        const QSize frame = frameGeometry().size() - size();
        const window::ScreenRect placed = PlaceOnScreen();
        resize(placed.Width - frame.width(), OuterHeight - frame.height());
        PlaceOnScreen();
    });
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Paint)
        Painted();
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto found = std::find(Widgets.begin(), Widgets.end(), watched);
        if (found != Widgets.end())
            return KeyDown(static_cast<ControlId>(found - Widgets.begin()),
                           KeyPressOf(static_cast<QKeyEvent&>(*event)));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // A key of the window itself, with no control focused; the controls' own come through
    // eventFilter, and those they leave reach here too.
    if (QApplication::focusWidget() == this && KeyDown(std::nullopt, KeyPressOf(*event)))
        return;
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close during an action waits for it, so that a save always finishes its write.
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}
