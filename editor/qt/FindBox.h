#pragma once

#include "editor/FindController.h"

#include <QLineEdit>

// The find box's edit control: its own keys go to the find controller, the rest as in any edit
// box.
class FindBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    editor::FindController* Controller = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};
