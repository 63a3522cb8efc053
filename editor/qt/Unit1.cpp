#include "editor/qt/Unit1.h"

#include "editor/FormLayout.h"
#include "editor/WindowPlacement.h"
#include "platform/qt/Application.h"

#include <QCloseEvent>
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

namespace {

using namespace editor::layout;

template <typename T> T* Place(T* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* Caption(QWidget* parent, const char* text, int top) {
    auto* label = Place(new QLabel(QString::fromUtf8(text), parent), 16, top, 65, 25);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

QIcon MainIcon() {
    return QIcon(QPixmap(MainIconXpm));
}

TForm1::TForm1(std::string gameFolder, QWidget* parent)
    : QWidget(parent), Actions(EditorState, *this, std::move(gameFolder)) {
    CreateControls();
    FormCreate();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateControls() {
    setWindowTitle("Form1");
    setWindowIcon(MainIcon());
    setFont(platform::qt::WindowFont());
    resize(ClientWidth, ClientHeight);
    PlaceOnScreen();

    auto makeList = [this](int left, int width, const QFont& font) {
        auto* list = Place(new TListBox(this), left, 16, width, 401);
        list->setFont(font);
        list->SetEntryHeight(EntryHeight);
        return list;
    };
    // The lists and the loading label are hidden at start: they get their Chinese font after the
    // first paint (ApplyDeferredFonts), since finding it costs more than showing the window.
    ListBox1 = makeList(64, 313, platform::qt::WindowFont());
    ListBox1->setObjectName("ListBox1");
    ListBox2 = makeList(16, 41, platform::qt::WindowFont());
    ListBox2->setObjectName("ListBox2");
    ListBox2->hide(); // shown only once a load completes
    Button1 =
        Place(new platform::qt::TButton(QString::fromUtf8("载入存档"), this), 648, 456, 113, 41);
    Button1->setObjectName("Button1");
    Button2 = Place(new platform::qt::TButton(QString::fromUtf8("修改"), this), 504, 448, 97, 49);
    Button2->setObjectName("Button2");
    ListBox3 = makeList(384, 193, platform::qt::WindowFont());
    ListBox3->setObjectName("ListBox3");
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = Place(new QLineEdit(this), 88, 424 + 24 * i, 385, 21);
        (*edits[i])->setReadOnly(true);
        (*edits[i])->setObjectName(QString("Edit%1").arg(i + 1));
    }
    Label1 = Caption(this, "箱子号", 424);
    Label2 = Caption(this, "物品", 448);
    Label3 = Caption(this, "前缀", 472);
    OpenDialog1.Filter = QString::fromUtf8("存档|*.sav");
    Button3 =
        Place(new platform::qt::TButton(QString::fromUtf8("保存存档"), this), 640, 344, 121, 57);
    Button3->setObjectName("Button3");
    Label4 = new QLabel("loading..", this);
    Label4->setObjectName("Label4");
    Label4->move(640, 256);

    // Finding, in the free space right of the modifier list; reached by Ctrl+F or the mouse,
    // never by Tab, so the tab chain stays as it is.
    Label5 = Place(new QLabel(QString::fromUtf8("查找"), this), 592, 16, 65, 17);
    Label5->setObjectName("Label5");
    Edit4 = Place(new FindBox(*ListBox1, this), 592, 36, 169, 21);
    Edit4->setObjectName("Edit4");
    Edit4->setFocusPolicy(Qt::ClickFocus);
    auto* findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        if (Edit4->isVisible() && Edit4->isEnabled()) {
            Edit4->setFocus(Qt::ShortcutFocusReason);
            Edit4->selectAll();
        }
    });
    SetFindBoxShown(false);

    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5})
        label->setFocusPolicy(Qt::NoFocus);
    QWidget* tabOrder[] = {ListBox1, ListBox2, Button1, Button2, ListBox3,
                           Edit1,    Edit2,    Edit3,   Button3};
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ListBox2, &TListBox::Clicked, this, &TForm1::ListBox2Click);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FramePlaced)
        return;
    FramePlaced = true;
    // The frame is known once the window is mapped: give the outer frame its fixed size.
    QTimer::singleShot(0, this, [this] {
        const QSize frame = frameGeometry().size() - size();
        resize(OuterWidth - frame.width(), OuterHeight - frame.height());
        PlaceOnScreen();
    });
}

void TForm1::ApplyDeferredFonts() {
    if (FontsApplied)
        return;
    FontsApplied = true;
    ListBox1->setFont(platform::qt::SongFont(13));
    ListBox3->setFont(platform::qt::SongFont(13));
    Label4->setFont(platform::qt::SongFont(24));
    Label4->adjustSize(); // sizes itself to its caption
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !FontsApplied)
        QTimer::singleShot(0, this, &TForm1::ApplyDeferredFonts);
    return QWidget::event(event);
}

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
    switch (list) {
    case ListId::Items:
        return ListBox1;
    case ListId::Slots:
        return ListBox2;
    case ListId::Modifiers:
        return ListBox3;
    }
    return ListBox1;
}

void TForm1::SetListVisible(ListId list, bool visible) {
    if (visible)
        ApplyDeferredFonts();
    ListBox(list)->setVisible(visible);
    if (list == ListId::Items)
        SetFindBoxShown(visible); // finding goes with the item list
}

void TForm1::SetFindBoxShown(bool shown) {
    for (QWidget* control : std::initializer_list<QWidget*>{Label5, Edit4}) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
    if (shown)
        Edit4->StartIndexing();
}

void TForm1::SetButtonEnabled(ButtonId button, bool enabled) {
    QPushButton* target = button == ButtonId::Load     ? Button1
                          : button == ButtonId::Modify ? Button2
                                                       : Button3;
    target->setEnabled(enabled);
}

int TForm1::SelectedPosition(ListId list) const {
    return ListBox(list)->SelectedPosition();
}

void TForm1::SetBoxText(BoxId box, const std::string& text) {
    QLineEdit* target = box == BoxId::Slot ? Edit1 : box == BoxId::Item ? Edit2 : Edit3;
    target->setText(platform::qt::FromAnsi(text));
    target->setCursorPosition(0);
}

bool TForm1::AskForFile(std::string& fileName) {
    OpenDialog1.FileName = platform::qt::FromUtf8(fileName);
    if (!OpenDialog1.Execute(this))
        return false;
    fileName = platform::qt::ToUtf8(OpenDialog1.FileName);
    return true;
}

void TForm1::ShowMessage(const std::string& text) {
    platform::qt::ShowConfirmation(platform::qt::FromUtf8(text));
}

bool TForm1::AskYesNo(const std::string& question) {
    return platform::qt::AskQuestion(platform::qt::FromUtf8(question));
}

void TForm1::ShowError(const std::string& message) {
    platform::qt::ShowErrorBox(platform::qt::FromUtf8(message));
}

void TForm1::ProcessMessages() {
    platform::qt::ProcessMessages();
}

void TForm1::CloseNow() {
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
