#pragma once

#include "editor/ItemFinder.h"
#include "platform/qt/ListBox.h"

#include <QLineEdit>

// The find box over the item list: typing selects the first entry at or after the selected one
// that holds the text; Enter and F3 go to the next, Shift+F3 to the previous; Esc returns to the
// list. It selects as the program does, so the list's click event never runs, and nothing is
// hidden or moved: a list position stays the number a slot stores.
class FindBox : public QLineEdit {
    Q_OBJECT
  public:
    FindBox(platform::qt::TListBox& list, QWidget* parent);

    void FindNext() { Find(+1); }
    void FindPrevious() { Find(-1); }
    bool NothingFound() const { return NoMatch; }
    // Indexes the list a slice at a time from the message loop, so that the first keystroke
    // finds the index ready and no slice holds the window unpainted.
    void StartIndexing();
    bool IndexReady() const { return !IndexScheduled; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // step 0: from the selected entry on; +1, -1: from the one after or before it.
    void Find(int step);
    void ShowNoMatch(bool noMatch);
    void IndexSlice();

    platform::qt::TListBox& List;
    editor::ListFinder Finder;
    bool IndexScheduled = false;
    bool NoMatch = false;
};
