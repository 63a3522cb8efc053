// The program's boxes and the open dialog in Qt.
#pragma once

#include "window/MessageBoxes.h"

#include <QString>

#include <string>

class QWidget;

namespace window::qt {

// A box as the system shows it, modally: its title, icon and buttons (the first one the
// default, the last one Esc's), Ctrl+C to copy it; the one without an icon, the confirmation,
// centred on the screen.
BoxAnswer ShowBox(const ShownBox& box);

// The file dialog for loading: one file type from a filter "description|pattern", a name that
// need not exist, and the name it was given (UTF-8) offered; true with the chosen name in it.
class TOpenDialog {
  public:
    QString Filter;
    bool Execute(QWidget* parent, std::string& fileName) const;
};

} // namespace window::qt
