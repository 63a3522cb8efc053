#include "editor/qt/FindBox.h"

#include <QKeyEvent>
#include <QTimer>

FindBox::FindBox(platform::qt::TListBox& list, QWidget* parent) : QLineEdit(parent), List(list) {
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textEdited, this, [this] { Find(0); });
}

void FindBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FindNext();
        return;
    case Qt::Key_F3:
        if (event->modifiers() & Qt::ShiftModifier)
            FindPrevious();
        else
            FindNext();
        return;
    case Qt::Key_Escape:
        List.setFocus(Qt::ShortcutFocusReason);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FindBox::Find(int step) {
    if (!List.isVisible() || text().isEmpty()) {
        ShowNoMatch(false);
        return;
    }
    const int found =
        Finder.Find(List, List.Revision(), text().toStdString(), List.SelectedPosition(), step);
    ShowNoMatch(found < 0);
    if (found >= 0)
        List.SelectPosition(found);
}

void FindBox::StartIndexing() {
    Finder.Restart(List.Revision());
    if (!IndexScheduled) {
        IndexScheduled = true;
        QTimer::singleShot(0, this, &FindBox::IndexSlice);
    }
}

void FindBox::IndexSlice() {
    constexpr int Slice = 5000;
    IndexScheduled = Finder.IndexMore(List, List.Revision(), Slice);
    if (IndexScheduled)
        QTimer::singleShot(0, this, &FindBox::IndexSlice);
}

void FindBox::ShowNoMatch(bool noMatch) {
    if (noMatch == NoMatch)
        return;
    NoMatch = noMatch;
    // A red tint says nothing matched; the selection stays where it was.
    setStyleSheet(noMatch ? "QLineEdit { background: #ffd0d0; }" : QString());
    setToolTip(noMatch ? QString::fromUtf8("无匹配") : QString());
}
