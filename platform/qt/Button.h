#pragma once

#include <QKeyEvent>
#include <QPushButton>

namespace platform::qt {

// A push button that Return and keypad Enter press as well as Space, as on a desktop form.
class TButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace platform::qt
