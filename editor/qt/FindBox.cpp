/*
 * Offers each key press to the find controller first and lets the line edit handle what the
 * controller does not take. It also claims the undo and redo combinations while the box has the
 * focus, before the window's shortcuts can run.
 */
#include "editor/qt/FindBox.h"

#include "editor/EditorActions.h"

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

bool FindBox::event(QEvent* event) {
    // The window's undo and redo keys act on the text here, as in any edit box.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        const Qt::KeyboardModifiers held = key.modifiers();
        if (editor::HistoryCommandOf(key.key(), held.testFlag(Qt::ControlModifier),
                                     held.testFlag(Qt::ShiftModifier),
                                     held.testFlag(Qt::AltModifier))) {
            // Qt sends this event before it tries shortcuts. Accepting it makes the combination
            // arrive as an ordinary key press, which reaches the line edit's own undo and redo
            // through keyPressEvent.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}
