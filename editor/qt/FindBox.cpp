#include "editor/qt/FindBox.h"

#include <QKeyEvent>

namespace {
editor::FindKey FindKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return editor::FindKey::Enter;
    case Qt::Key_F3:
        return event.modifiers() & Qt::ShiftModifier ? editor::FindKey::ShiftF3
                                                     : editor::FindKey::F3;
    case Qt::Key_Escape:
        return editor::FindKey::Escape;
    default:
        return editor::FindKey::Other;
    }
}
} // namespace

void FindBox::keyPressEvent(QKeyEvent* event) {
    if (Controller == nullptr || !Controller->KeyPressed(FindKeyOf(*event)))
        QLineEdit::keyPressEvent(event);
}
