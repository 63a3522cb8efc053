#include "platform/qt/Dialogs.h"

#include "platform/Errors.h"
#include "platform/qt/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace platform::qt {

namespace {
ModalHook& Hook() {
    static ModalHook hook;
    return hook;
}
// A test's answer for the next file dialog.
struct NextAnswer {
    bool Given = false;
    bool Cancelled = false;
    QString FileName;
};
NextAnswer& Next() {
    static NextAnswer answer;
    return answer;
}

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

std::unique_ptr<QMessageBox> MakeBareBox(QMessageBox::Icon icon, const QString& text) {
    auto box =
        std::make_unique<CopyableMessageBox>(icon, ApplicationTitle(), text, QMessageBox::NoButton);
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& text) {
    auto box = MakeBareBox(icon, text);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}
} // namespace

void SetModalHookForTesting(ModalHook hook) {
    Hook() = std::move(hook);
}

int ExecModal(QDialog& dialog) {
    if (Hook())
        return Hook()(dialog);
    return dialog.exec();
}

std::unique_ptr<QMessageBox> MakeConfirmationBox(const QString& text) {
    auto box = MakeBox(QMessageBox::NoIcon, text);
    box->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box->move(frame.topLeft());
    }
    return box;
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& message) {
    return MakeBox(QMessageBox::Critical, FromUtf8(WithFullStop(ToUtf8(message))));
}

std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& question) {
    auto box = MakeBareBox(QMessageBox::Question, question);
    QPushButton* yes = box->addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    return box;
}

bool AskQuestion(const QString& question) {
    auto box = MakeQuestionBox(question);
    ExecModal(*box);
    return box->clickedButton() != nullptr &&
           box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

void ShowConfirmation(const QString& text) {
    auto box = MakeConfirmationBox(text);
    ExecModal(*box);
}

void ShowErrorBox(const QString& message) {
    auto box = MakeErrorBox(message);
    ExecModal(*box);
}

std::unique_ptr<QFileDialog> TOpenDialog::MakeDialog(QWidget* parent) const {
    auto dialog = std::make_unique<QFileDialog>(parent);
    const auto parts = Filter.split('|');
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
    if (Next().Given) {
        const NextAnswer answer = std::exchange(Next(), {});
        if (answer.Cancelled)
            return false;
        FileName = answer.FileName;
        return true;
    }
    auto dialog = MakeDialog(parent);
    if (ExecModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    FileName = dialog->selectedFiles().first();
    return true;
}

void TOpenDialog::SetNextFileNameForTesting(const QString& fileName) {
    Next() = {true, false, fileName};
}

void TOpenDialog::SetNextCancelForTesting() {
    Next() = {true, true, {}};
}

} // namespace platform::qt
