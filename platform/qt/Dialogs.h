#pragma once

#include "platform/DialogScript.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include <memory>

namespace platform::qt {

// A box as the system shows it: its title, icon and buttons (the first one the default, the last
// one Esc's), Ctrl+C to copy it; the one without an icon, the confirmation, centred on the
// screen.
std::unique_ptr<QMessageBox> MakeBox(const platform::ShownBox& box);
// Shows the box modally, unless a DialogScript answers it.
platform::BoxAnswer ShowBox(const platform::ShownBox& box);

// The file dialog for loading: one file type from a filter "description|pattern", a name that
// need not exist, and the last returned name offered again.
class TOpenDialog {
  public:
    QString Filter;
    QString FileName; // the name it last returned

    bool Execute(QWidget* parent);
    std::unique_ptr<QFileDialog> MakeDialog(QWidget* parent) const;
};

} // namespace platform::qt
