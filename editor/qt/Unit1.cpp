/*
 * Builds the Qt window from a table of control specifications and carries out on it what the
 * editor's actions and the find controller ask for. Clicks and the history shortcuts go to the
 * actions, typing and Ctrl+F to the find controller, and both call back into the window's methods.
 * Costly fonts wait until after the first paint, or until a list or the loading label is shown.
 * Work that must not run inside the current event is queued with a zero timer.
 */
#include "editor/qt/Unit1.h"

#include "editor/WindowPlacement.h"
#include "platform/Ansi.h"
#include "platform/qt/Application.h"

#include <QCloseEvent>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include "editor/qt/MainIcon.xpm"

// The program's one window under its conventional name; nothing reads it, the handlers use `this`.
TForm1* Form1 = nullptr;

using editor::BoxId;
using editor::ButtonId;
using editor::ListId;
using platform::qt::TListBox;
using namespace editor::layout;

// A QPixmap needs the application object, so this may be called only once that exists.
QIcon MainIcon() {
    return QIcon(QPixmap(MainIconXpm));
}

// Actions and Find receive the window before it has any controls. CreateControls must come before
// FormCreate, which uses the list pointers bound there.
TForm1::TForm1(std::string gameFolder, QWidget* parent)
    : QWidget(parent), Actions(EditorState, *this, std::move(gameFolder)), Find(*this) {
    CreateControls();
    FormCreate();
}

// The global is cleared only if it still points here, so another form's pointer survives.
TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

// The window is each control's parent and deletes it; the pointers kept elsewhere do not own it.
QWidget* TForm1::MakeControl(const ControlSpec& spec) {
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
    case ControlKind::ListBox: {
        auto* list = new TListBox(this);
        list->SetEntryHeight(EntryHeight);
        control = list;
        break;
    }
    case ControlKind::Button:
        control = new platform::qt::TButton(caption, this);
        break;
    case ControlKind::Box: {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        control = box;
        break;
    }
    case ControlKind::FindBox: {
        auto* box = new FindBox(this);
        box->Controller = &Find;
        // Tab passes the box by; a click or FocusFindBox gives it the focus.
        box->setFocusPolicy(Qt::ClickFocus);
        // textEdited reports only the user's edits, so text set by the program does not start a
        // search.
        connect(box, &QLineEdit::textEdited, this, [this] { Find.TextChanged(); });
        control = box;
        break;
    }
    }
    control->setObjectName(spec.Name);
    control->setGeometry(spec.Left, spec.Top, spec.Width, spec.Height);
    // Every control takes the window's font; the Chinese fonts come after the first paint
    // (ApplyDeferredFonts), since finding them costs more than showing the window.
    if (!spec.ShownAtStart)
        control->hide();
    return control;
}

void TForm1::CreateControls() {
    setWindowTitle(WindowCaption);
    setWindowIcon(MainIcon());
    setFont(platform::qt::WindowFont());
    resize(ClientWidth, ClientHeight);
    PlaceOnScreen();

    // The array is indexed by ControlId and has to be filled before the first bind or Control call
    // below.
    for (const ControlSpec& spec : editor::layout::Controls)
        Controls[static_cast<size_t>(spec.Id)] = MakeControl(spec);
    // The cast takes its type from the member and is not checked at run time, so the Kind in a
    // control's specification must agree with the member it is bound to.
    const auto bind = [this](auto*& member, ControlId id) {
        member = static_cast<std::remove_reference_t<decltype(member)>>(Control(id));
    };
    bind(ListBox1, ControlId::ListBox1);
    bind(ListBox2, ControlId::ListBox2);
    bind(Button1, ControlId::Button1);
    bind(Button2, ControlId::Button2);
    bind(ListBox3, ControlId::ListBox3);
    bind(Edit1, ControlId::Edit1);
    bind(Edit2, ControlId::Edit2);
    bind(Edit3, ControlId::Edit3);
    bind(Label1, ControlId::Label1);
    bind(Label2, ControlId::Label2);
    bind(Label3, ControlId::Label3);
    bind(Button3, ControlId::Button3);
    bind(Label4, ControlId::Label4);
    bind(Label5, ControlId::Label5);
    bind(Edit4, ControlId::Edit4);
    OpenDialog1.Filter = QString::fromUtf8(OpenFilter);

    const auto chain = TabChain();
    // Each call places one control after the one before it, so the pairs run from front to back.
    // Writing the bound as i + 1 keeps an empty chain from wrapping below zero.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(Control(chain[i]), Control(chain[i + 1]));
    auto* findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] { Find.Activate(); });
    for (const editor::HistoryKey& key : editor::HistoryKeys) {
        // Qt's codes for the letter keys equal their upper-case ASCII codes, so 'Z' converts
        // directly to Qt::Key_Z.
        const QKeyCombination combination(key.Shift ? Qt::ControlModifier | Qt::ShiftModifier
                                                    : Qt::ControlModifier,
                                          static_cast<Qt::Key>(key.Letter));
        auto* shortcut = new QShortcut(QKeySequence(combination), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, command = key.Command] { Actions.HistoryKeyPressed(command); });
    }
    Find.SetShown(false);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ListBox2, &TListBox::Clicked, this, &TForm1::ListBox2Click);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown more than once; only the first time sets the size, so a later show
    // keeps what the user made of it.
    if (FramePlaced)
        return;
    FramePlaced = true;
    // The frame is known once the window is mapped: give the outer frame its fixed size.
    QTimer::singleShot(0, this, [this] {
        // resize takes the size without the frame, so the borders are subtracted: if they add 16
        // by 39, the outer 783 by 540 leaves 767 by 501 inside.
        const QSize frame = frameGeometry().size() - size();
        resize(OuterWidth - frame.width(), OuterHeight - frame.height());
        PlaceOnScreen();
    });
}

// Called after the first paint and before a list or the loading label appears; whichever comes
// first does the work.
void TForm1::ApplyDeferredFonts() {
    if (FontsApplied)
        return;
    FontsApplied = true;
    for (ControlId id : DeferredFontControls()) {
        Control(id)->setFont(platform::qt::SongFont(FontPixels(Spec(id).Font)));
        // The size depends on the font, so it is fitted after the font is set.
        if (Spec(id).AutoSize)
            Control(id)->adjustSize();
    }
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !FirstPaintDone) {
        // Set before queuing, so that further paints queue nothing. The timer runs once control is
        // back in the event loop, after this paint.
        FirstPaintDone = true;
        // What the window does not need to show itself waits for its first paint: the code
        // page's tables, and the Chinese fonts.
        QTimer::singleShot(0, this, [this] {
            platform::InitialiseCodePage();
            ApplyDeferredFonts();
        });
    }
    return QWidget::event(event);
}

// Runs at creation and again when the real frame size is known. Without a screen the wanted place
// is used as it stands.
void TForm1::PlaceOnScreen() {
    editor::ScreenRect frame{FrameLeft, FrameTop, OuterWidth, OuterHeight};
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        frame = editor::FitFrame(frame, {area.left(), area.top(), area.width(), area.height()});
    }
    move(frame.Left, frame.Top);
}

void TForm1::FormCreate() {
    Actions.FormCreate();
    for (TListBox* list : {ListBox1, ListBox2, ListBox3})
        list->SetHorizontalExtent(HorizontalExtent);
}

TListBox* TForm1::ListBox(ListId list) const {
    return static_cast<TListBox*>(Control(ControlOf(list)));
}

void TForm1::SetListVisible(ListId list, bool visible) {
    // The fonts must be in place before the list shows, even if the queued call has not run yet.
    if (visible)
        ApplyDeferredFonts();
    ListBox(list)->setVisible(visible);
    // The find box searches the item list, so it comes and goes with it.
    if (list == ListId::Items)
        Find.SetShown(visible);
}

void TForm1::SetLoadingLabelVisible(bool visible) {
    if (visible)
        ApplyDeferredFonts();
    Label4->setVisible(visible);
}

void TForm1::SetButtonEnabled(ButtonId button, bool enabled) {
    Control(ControlOf(button))->setEnabled(enabled);
}

void TForm1::SetBoxText(BoxId box, const std::string& text) {
    auto* target = static_cast<QLineEdit*>(Control(ControlOf(box)));
    target->setText(platform::qt::FromAnsi(text));
    // setText leaves the cursor at the end, which would scroll a long text to its tail; this shows
    // its beginning.
    target->setCursorPosition(0);
}

// On cancel the caller's name stays untouched.
bool TForm1::AskForFile(std::string& fileName) {
    OpenDialog1.FileName = platform::qt::FromUtf8(fileName);
    if (!OpenDialog1.Execute(this))
        return false;
    fileName = platform::qt::ToUtf8(OpenDialog1.FileName);
    return true;
}

std::string TForm1::ApplicationTitle() const {
    return platform::qt::ToUtf8(platform::qt::ApplicationTitle());
}

void TForm1::ProcessMessages() {
    platform::qt::ProcessMessages();
}

void TForm1::CloseNow() {
    // Must be set before close(), since closeEvent runs within that call and would otherwise ask
    // the actions again.
    Closing = true;
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close during an action waits for it, so that a save always finishes its write.
    if (!Closing && !Actions.RequestClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

std::string TForm1::Query() const {
    return platform::qt::ToUtf8(Edit4->text());
}

void TForm1::ShowNoMatch(bool noMatch) {
    // A red tint says nothing matched; the selection stays where it was.
    const auto [red, green, blue] = editor::NoMatchColour;
    // An empty style sheet gives the box its normal look back.
    Edit4->setStyleSheet(
        noMatch ? QString("QLineEdit { background: %1; }").arg(QColor(red, green, blue).name())
                : QString());
    Edit4->setToolTip(noMatch ? QString::fromUtf8(editor::NoMatchTip) : QString());
}

void TForm1::ShowFindBox(bool shown) {
    // Its icon is loaded with it: not before the box is first shown.
    if (shown)
        Edit4->setClearButtonEnabled(true);
    for (QWidget* control : std::initializer_list<QWidget*>{Label5, Edit4}) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
}

void TForm1::FocusFindBox() {
    Edit4->setFocus(Qt::ShortcutFocusReason);
    // With the old query selected, the next typing replaces it.
    Edit4->selectAll();
}

void TForm1::ScheduleSlice() {
    // Each slice runs from the event loop, so the window can handle input between slices. With the
    // form as context, a queued slice is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { Find.IndexSlice(); });
}
