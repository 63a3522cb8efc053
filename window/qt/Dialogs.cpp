// The program's boxes and the open dialog in Qt.
#include "window/qt/Dialogs.h"

#include "window/qt/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace window::qt {

namespace {

// Ctrl+C puts the box on the clipboard in the form the Windows message box uses, so that a user
// can paste an error into a report.
class CopyableMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Every key but the platform's copy shortcut keeps its usual effect, Esc and Enter among
        // them.
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString rule = QStringLiteral("---------------------------\n");
        QString buttonTexts;
        for (QAbstractButton* button : buttons())
            buttonTexts += button->text() + "   ";
        // The rule stands before the title, after it, after the text and after the buttons; each
        // button's text is followed by three spaces, the last one's too.
        QGuiApplication::clipboard()->setText(rule + windowTitle() + "\n" + rule + text() + "\n" +
                                              rule + buttonTexts + "\n" + rule);
        event->accept();
    }
};

QMessageBox::Icon IconOf(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Compares with the exact texts MakeBox puts on the buttons, so any other text, a translated one
// included, counts as Ok.
BoxAnswer AnswerOf(const QString& buttonText) {
    return buttonText == "Yes"  ? BoxAnswer::Yes
           : buttonText == "No" ? BoxAnswer::No
                                : BoxAnswer::Ok;
}

// Starts with NoButton, so that the buttons are those of shown.Buttons, added in that order. The
// caller owns the box, which has no parent.
std::unique_ptr<QMessageBox> MakeBox(const ShownBox& shown) {
    auto box = std::make_unique<CopyableMessageBox>(IconOf(shown.Icon), FromUtf8(shown.Title),
                                                    FromUtf8(shown.Text), QMessageBox::NoButton);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (const std::string& text : shown.Buttons) {
        const auto role = text == "Yes"  ? QMessageBox::YesRole
                          : text == "No" ? QMessageBox::NoRole
                                         : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(FromUtf8(text), role);
        // The count already includes the button just added: DefaultButton 0 matches at size 1, in
        // the first round, and 1 at size 2, in the second. An index past the last button matches
        // none.
        if (static_cast<size_t>(box->buttons().size()) == shown.DefaultButton + 1)
            box->setDefaultButton(button);
        // Each round replaces the one before, so the last button keeps Esc: with Yes and No, Esc
        // means No.
        box->setEscapeButton(button);
    }
    if (shown.Icon == BoxIcon::None) {
        // The size must be settled before the centre is worked out from it; without a primary
        // screen the box stays where Qt puts it.
        box->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = box->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            box->move(frame.topLeft());
        }
    }
    return box;
}

} // namespace

BoxAnswer ShowBox(const ShownBox& shown) {
    auto box = MakeBox(shown);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // When no button was clicked, the answer is that of the Esc button, the last one added.
    return clicked != nullptr ? AnswerOf(clicked->text()) : AnswerOf(box->escapeButton()->text());
}

bool TOpenDialog::Execute(QWidget* parent, std::string& fileName) const {
    QFileDialog dialog(parent);
    const auto parts = Filter.split('|');
    // Turns "Saves|*.sav" into "Saves (*.sav)", the form Qt reads a pattern from; a filter without
    // exactly one bar is not applied.
    if (parts.size() == 2)
        dialog.setNameFilter(parts[0] + " (" + parts[1] + ")");
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name of a missing file is confirmed too
    dialog.setSizeGripEnabled(true);
    if (!fileName.empty())
        dialog.selectFile(FromUtf8(fileName));
    // On cancel the caller's fileName stays as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = ToUtf8(dialog.selectedFiles().first());
    return true;
}

} // namespace window::qt
