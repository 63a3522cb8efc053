// The overview in Qt widgets.
#pragma once

// The overview in Qt widgets: a table view over the rows the form gives it.
#include "window/TableControl.h"

#include <QTableView>

namespace window::qt {

class TTable : public QTableView, public TableControl {
  public:
    explicit TTable(QWidget* parent = nullptr);

    int SelectedRow() const override;
    void SelectRow(int index) override;
    // Each row as tall as the font's line.
    void FitRows();

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void RowChanged(int index) override;

    class RowModel;
    RowModel* Model;
    bool ProgramSelecting = false;
    bool InMousePress = false;
};

} // namespace window::qt
