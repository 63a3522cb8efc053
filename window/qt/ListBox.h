// A list box in Qt widgets.
#pragma once

#include "window/ListControl.h"

#include <QAbstractListModel>
#include <QListView>

#include <string>

namespace window::qt {

// A list box: one selection, entries in the order they are put, a fixed entry height, a
// horizontal scroll extent, type-ahead, and a click event for every selection the user makes and
// none the program makes. Its entries are a EntryList; the view shows what that list tells it.
class TListBox : public QListView, public ListControl {
  public:
    explicit TListBox(QWidget* parent = nullptr);

    int SelectedPosition() const override;
    void SelectPosition(int index) override;
    void SetHorizontalExtent(int pixels) override;
    void SetEntryHeight(int pixels) override;

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;

  private:
    // The view hears of every entry the list holds.
    void AnnounceRows();
    // As the user's selection: the click event runs.
    void SelectByUser(int position);
    void EntriesCleared() override;
    void EntriesAppended(int count) override;
    void EntryChanged(int index) override;
    void MarkChanged(int index) override;

    class EntryModel;
    EntryModel* Model;
    int HorizontalExtent = 0;
    int EntryHeight = 13;
    bool ProgramSelecting = false;
    bool InMousePress = false;
};

} // namespace window::qt
