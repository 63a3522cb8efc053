#pragma once

#include "platform/Strings.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QListView>

#include <string>
#include <vector>

namespace platform::qt {

// A list box: one selection, entries in the order they are put, a fixed entry
// height, a horizontal scroll extent, type-ahead, and a click event for every selection the user
// makes and none the program makes. Its entries are held as the core's own bytes, so a text put
// in comes back unchanged.
class TListBox : public QListView, public platform::TStrings {
    Q_OBJECT
  public:
    explicit TListBox(QWidget* parent = nullptr);

    int Count() const override { return static_cast<int>(Entries.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Clear() override;
    void Assign(const std::vector<std::string>& texts) override;
    std::vector<std::string> ToVector() const override { return Entries; }

    int SelectedPosition() const;   // -1 when nothing is selected
    void SelectPosition(int index); // by the program: no click event
    void SetHorizontalExtent(int pixels);
    void SetEntryHeight(int pixels);
    // Grows with every change of the entries, so that a reader knows when to look again.
    uint64_t Revision() const { return Changes; }

  signals:
    void Clicked(); // the user selected an entry

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;

  private:
    class EntryModel;
    EntryModel* Model;
    std::vector<std::string> Entries;
    int HorizontalExtent = 0;
    int EntryHeight = 13;
    uint64_t Changes = 0;
    bool ProgramSelecting = false;
    bool InMousePress = false;
    QString TypedText;
    QElapsedTimer SinceTyped;
};

} // namespace platform::qt
