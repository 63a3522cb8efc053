// The overview in Qt widgets.
#include "window/qt/Table.h"

#include "window/Colours.h"
#include "window/qt/Application.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace window::qt {

// The rows as the view reads them; a text is made for the screen only when it is drawn.
class TTable::RowModel : public QAbstractTableModel {
  public:
    explicit RowModel(TTable& table) : QAbstractTableModel(&table), Table(table) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : TableRowCount;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : TableColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < TableColumnCount)
            return QString::fromUtf8(TableColumns[section]);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The heading and the worn records are read only, and not selected.
        return TableControl::Selectable(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                     : Qt::ItemIsEnabled;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const TableRow& row = Table.Row(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return FromAnsi(row.Cells[static_cast<size_t>(index.column())]);
        case Qt::ToolTipRole:
            return row.Tip.empty() ? QVariant() : QVariant(FromAnsi(row.Tip));
        case Qt::AccessibleDescriptionRole:
            return row.Tip.empty() ? QVariant() : QVariant(FromAnsi(row.Tip));
        case Qt::ForegroundRole: {
            if (!row.Marked && !row.Dimmed)
                return {};
            const QPalette& palette = Table.palette();
            const Colour background = ColourOf(palette.color(QPalette::Base));
            const Colour text = ColourOf(palette.color(QPalette::Text));
            return QColourOf(row.Marked ? MarkColourOn(background, text)
                                        : DimmedColourOn(background, text));
        }
        case Qt::FontRole: {
            if (!row.Marked)
                return {};
            QFont bold = Table.font();
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
        }
    }
    void Changed(int row) { emit dataChanged(index(row, 0), index(row, TableColumnCount - 1)); }

  private:
    TTable& Table;
};

TTable::TTable(QWidget* parent) : QTableView(parent), Model(new RowModel(*this)) {
    setModel(Model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab moves on to the next control, as in a list
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The names share what the window gives the table; the number and the amount keep theirs.
    horizontalHeader()->setMinimumSectionSize(40);
    for (int column = 0; column < TableColumnCount; ++column) {
        const bool names = column == 1 || column == 2;
        horizontalHeader()->setSectionResizeMode(column,
                                                 names ? QHeaderView::Stretch : QHeaderView::Fixed);
        setColumnWidth(column, TableColumnWidths[column]);
    }
    setSpan(HeadingRow, 0, 1, TableColumnCount);
    FitRows();
}

void TTable::FitRows() {
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 2);
}

int TTable::SelectedRow() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TTable::SelectRow(int index) {
    ProgramSelecting = true;
    if (Selectable(index)) {
        setCurrentIndex(Model->index(index, 0));
        scrollTo(Model->index(index, 0));
    } else {
        clearSelection();
    }
    ProgramSelecting = false;
}

void TTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // As the lists: no focus event for a row the table follows while another control has it.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
    if (!ProgramSelecting && !InMousePress && current.isValid() && current.row() != previous.row())
        Clicked();
}

void TTable::mousePressEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid())
        return;
    InMousePress = true;
    QTableView::mousePressEvent(event);
    InMousePress = false;
    Clicked(); // the row pressed, also the one selected; the form keeps the slot for the rest
}

void TTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (LineAfter() < 0)
        return;
    // Where the slots the game shows end: a line in the text's colour under that row.
    const int bottom = rowViewportPosition(LineAfter()) + rowHeight(LineAfter());
    QPainter painter(viewport());
    painter.fillRect(0, bottom - 2, viewport()->width(), 2, palette().color(QPalette::Text));
}

void TTable::RowChanged(int index) {
    Model->Changed(index);
    if (index == LineAfter())
        viewport()->update();
}

} // namespace window::qt
