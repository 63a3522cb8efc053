/*
 * Turns the program's description of a box, or a request for a file name, into a Qt dialog and the
 * user's action into an answer. Both entry points ask for an active DialogScript first and, if
 * there is one, return its answer without creating a widget. Otherwise a builder function sets the
 * dialog up, exec() runs it, and the result is read from the widget afterwards. Button captions
 * carry the meaning: "Yes" and "No" decide the role while a box is built and the answer once it
 * closes.
 */
#include "platform/qt/Dialogs.h"

#include "platform/qt/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace platform::qt {

namespace {

// Ctrl+C puts the box on the clipboard in the form the Windows message box uses, so that a user
// can paste an error into a report.
class CopyableMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString rule = QStringLiteral("---------------------------\n");
        QString buttonTexts;
        for (QAbstractButton* button : buttons())
            buttonTexts += button->text() + "   ";
        QGuiApplication::clipboard()->setText(rule + windowTitle() + "\n" + rule + text() + "\n" +
                                              rule + buttonTexts + "\n" + rule);
        event->accept();
    }
};

QMessageBox::Icon IconOf(platform::BoxIcon icon) {
    switch (icon) {
    case platform::BoxIcon::Stop:
        return QMessageBox::Critical;
    case platform::BoxIcon::Question:
        return QMessageBox::Question;
    case platform::BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The comparison is exact, so a caption other than "Yes" or "No" ends as Ok.
platform::BoxAnswer AnswerOf(const QString& buttonText) {
    return buttonText == "Yes"  ? platform::BoxAnswer::Yes
           : buttonText == "No" ? platform::BoxAnswer::No
                                : platform::BoxAnswer::Ok;
}

} // namespace

std::unique_ptr<QMessageBox> MakeBox(const platform::ShownBox& shown) {
    auto box = std::make_unique<CopyableMessageBox>(IconOf(shown.Icon), FromUtf8(shown.Title),
                                                    FromUtf8(shown.Text), QMessageBox::NoButton);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (const std::string& text : shown.Buttons) {
        const auto role = text == "Yes"  ? QMessageBox::YesRole
                          : text == "No" ? QMessageBox::NoRole
                                         : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(FromUtf8(text), role);
        // buttons() already holds the button just added, so its size is that button's position
        // counted from one: with DefaultButton 0, the first button matches as 1 == 0 + 1.
        if (static_cast<size_t>(box->buttons().size()) == shown.DefaultButton + 1)
            box->setDefaultButton(button);
        // Each pass replaces the previous choice, so the last button keeps Esc: for "Yes", "No" it
        // is "No".
        box->setEscapeButton(button);
    }
    if (shown.Icon == platform::BoxIcon::None) {
        // The size has to be settled before the move, since the centring works from the frame's
        // measurements.
        box->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = box->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            box->move(frame.topLeft());
        }
    }
    return box;
}

platform::BoxAnswer ShowBox(const platform::ShownBox& shown) {
    if (platform::DialogScript* script = platform::DialogScript::Active())
        return script->Show(shown);
    auto box = MakeBox(shown);
    box->exec();
    // With no button clicked, the box counts as answered by its escape button, the one MakeBox set
    // last.
    QAbstractButton* clicked = box->clickedButton();
    return clicked != nullptr ? AnswerOf(clicked->text()) : AnswerOf(box->escapeButton()->text());
}

std::unique_ptr<QFileDialog> TOpenDialog::MakeDialog(QWidget* parent) const {
    auto dialog = std::make_unique<QFileDialog>(parent);
    const auto parts = Filter.split('|');
    // "Text|*.txt" becomes "Text (*.txt)"; a filter that does not split into exactly two parts
    // sets no name filter.
    if (parts.size() == 2)
        dialog->setNameFilter(parts[0] + " (" + parts[1] + ")");
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile); // a typed name of a missing file is confirmed too
    dialog->setSizeGripEnabled(true);
    if (!FileName.isEmpty())
        dialog->selectFile(FileName);
    return dialog;
}

bool TOpenDialog::Execute(QWidget* parent) {
    // A script that chooses nothing acts like a cancelled dialog: the result is false and FileName
    // keeps its value.
    if (platform::DialogScript* script = platform::DialogScript::Active()) {
        const auto chosen = script->OpenFile(ToUtf8(FileName));
        if (chosen)
            FileName = FromUtf8(*chosen);
        return chosen.has_value();
    }
    auto dialog = MakeDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    FileName = dialog->selectedFiles().first();
    return true;
}

} // namespace platform::qt
