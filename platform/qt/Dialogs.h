#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace platform::qt {

// Every modal box is run through here, so that a test can answer it instead of waiting on it.
using ModalHook = std::function<int(QDialog&)>;
void SetModalHookForTesting(ModalHook hook);
int ExecModal(QDialog& dialog);

// The confirmation: no icon, the application title, its text and one "OK" that Enter and Esc
// press, centred on the screen.
std::unique_ptr<QMessageBox> MakeConfirmationBox(const QString& text);
// The default error display: stop icon, application title, the message with its full stop.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& message);
// A question: the application title, the question icon, "Yes" (default) and "No" (also Esc).
std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& question);
// True when the user answered Yes.
bool AskQuestion(const QString& question);
void ShowConfirmation(const QString& text);
void ShowErrorBox(const QString& message);

// The file dialog for loading: one file type from a filter "description|pattern", a name that
// need not exist, and the last returned name offered again.
class TOpenDialog {
  public:
    QString Filter;
    QString FileName; // the name it last returned

    bool Execute(QWidget* parent);
    std::unique_ptr<QFileDialog> MakeDialog(QWidget* parent) const;

    // The next Execute answers at once instead of showing the dialog: confirmed with a name,
    // or cancelled.
    static void SetNextFileNameForTesting(const QString& fileName);
    static void SetNextCancelForTesting();
};

} // namespace platform::qt
