#pragma once

#include "platform/EntryList.h"

#include <QAbstractListModel>
#include <QListView>

#include <string>

namespace platform::qt {

// A list box: one selection, entries in the order they are put, a fixed entry height, a
// horizontal scroll extent, type-ahead, and a click event for every selection the user makes and
// none the program makes. Its entries are a TEntryList; the view shows what that list tells it.
class TListBox : public QListView, private platform::TEntryListObserver {
    Q_OBJECT
  public:
    explicit TListBox(QWidget* parent = nullptr);

    platform::TEntryList& Entries() { return EntryList; }
    const platform::TEntryList& Entries() const { return EntryList; }

    int SelectedPosition() const;   // -1 when nothing is selected
    void SelectPosition(int index); // by the program: no click event
    void SetHorizontalExtent(int pixels);
    void SetEntryHeight(int pixels);

  signals:
    void Clicked(); // the user selected an entry

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;

  private:
    void EntriesCleared() override;
    void EntriesAppended(int count) override;
    void EntryChanged(int index) override;

    class EntryModel;
    EntryModel* Model;
    platform::TEntryList EntryList{this};
    int HorizontalExtent = 0;
    int EntryHeight = 13;
    bool ProgramSelecting = false;
    bool InMousePress = false;
};

} // namespace platform::qt
