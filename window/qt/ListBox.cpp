// A list box in Qt widgets.
#include "window/qt/ListBox.h"

#include "platform/Clock.h"
#include "window/Colours.h"
#include "window/qt/Application.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace window::qt {

namespace {

// How far the font's line and the ink of its tallest characters reach from the baseline.
LineExtent LineOf(const QFont& font) {
    const QFontMetrics metrics(font);
    LineExtent line{metrics.ascent(), metrics.descent()};
    for (const QChar character : QString::fromUtf8(TallestCharacters)) {
        const QRect ink = metrics.boundingRect(character); // from the baseline, y down
        line.Above = std::max(line.Above, -ink.top());
        line.Below = std::max(line.Below, ink.bottom() + 1);
    }
    return line;
}

} // namespace

// Shows the box's entries; converts a text for the screen only when it is drawn. It counts the
// rows it has announced, so that the view hears of every change before it reads the new rows.
class TListBox::EntryModel : public QAbstractListModel {
  public:
    explicit EntryModel(TListBox& box) : QAbstractListModel(&box), Box(box) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Rows; }
    // Without the base's virtual calls for the row and column counts: the view's layout asks
    // for every row's index, twice, in one go.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        return row >= 0 && row < Rows && column == 0 && !parent.isValid() ? createIndex(row, 0)
                                                                          : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= Rows)
            return {};
        if (role == Qt::DisplayRole)
            return FromAnsi(Box.Held.At(index.row()));
        if (role == Qt::AccessibleDescriptionRole) {
            const std::string description = Box.AccessibleDescription(index.row());
            return description.empty() ? QVariant() : QVariant(FromAnsi(description));
        }
        if (role == Qt::ToolTipRole) {
            const std::string tip = Box.TipOf(index.row());
            return tip.empty() ? QVariant() : QVariant(FromAnsi(tip));
        }
        const bool marked = Box.MarkTip(index.row()) != nullptr;
        if (role == Qt::ForegroundRole && (marked || Box.IsDimmed(index.row()))) {
            const QPalette& palette = Box.palette();
            const Colour background = ColourOf(palette.color(QPalette::Base));
            const Colour text = ColourOf(palette.color(QPalette::Text));
            return QColourOf(marked ? MarkColourOn(background, text)
                                    : DimmedColourOn(background, text));
        }
        if (role == Qt::FontRole && marked) {
            QFont bold = Box.font();
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::SizeHintRole) {
            // Every entry is as wide as the scroll extent: content beyond it cannot be reached.
            const int width =
                Box.HorizontalExtent > 0 ? Box.HorizontalExtent : Box.viewport()->width();
            return QSize(width, Box.EntryHeight);
        }
        return {};
    }
    void Cleared() {
        beginResetModel();
        Rows = 0;
        endResetModel();
    }
    // Rows up to count, announced at once.
    void Appended(int count) {
        if (count <= Rows)
            return;
        beginInsertRows({}, Rows, count - 1);
        Rows = count;
        endInsertRows();
    }
    void Changed(int row) {
        if (row < Rows)
            emit dataChanged(index(row), index(row));
    }
    void LayoutChanged() {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

  private:
    TListBox& Box;
    int Rows = 0;
};

TListBox::TListBox(QWidget* parent) : QListView(parent), Model(new EntryModel(*this)) {
    setModel(Model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // By pixels, a row a step (the view sets the step): scrolling by rows maps every row to a
    // scroll step each time it lays out, which holds the window for milliseconds with hundreds
    // of thousands.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TListBox::EntriesCleared() {
    Model->Cleared();
}

void TListBox::EntriesAppended(int count) {
    // A hidden list hears of its rows once, when it is shown or selected in: a catalogue is built
    // entry by entry in a hidden list, and each row announced costs more than the entry.
    if (isVisible())
        Model->Appended(count);
}

void TListBox::AnnounceRows() {
    Model->Appended(Held.Count());
}

void TListBox::showEvent(QShowEvent* event) {
    AnnounceRows();
    QListView::showEvent(event);
}

void TListBox::EntryChanged(int index) {
    Model->Changed(index);
}

void TListBox::MarkChanged(int index) {
    Model->Changed(index);
}

int TListBox::SelectedPosition() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SelectPosition(int index) {
    AnnounceRows();
    ProgramSelecting = true;
    if (index >= 0 && index < Held.Count()) {
        setCurrentIndex(Model->index(index));
        scrollTo(Model->index(index));
    } else {
        clearSelection();
    }
    ProgramSelecting = false;
}

void TListBox::SetHorizontalExtent(int pixels) {
    HorizontalExtent = pixels;
    Model->LayoutChanged();
}

void TListBox::SetEntryHeight(int pixels) {
    // The bold of a marked entry reaches no further than the font it is made from.
    EntryHeight = FittedEntryHeight(pixels, LineOf(font()));
    Model->LayoutChanged();
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The list view tells a screen reader that the focus moved to its current entry; a list
    // that follows another control's selection has no focus to tell of, only its selection.
    if (hasFocus())
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
    // The focus coming in makes the first entry current without selecting it: no click.
    if (!ProgramSelecting && !InMousePress && current.isValid() &&
        selectionModel()->isSelected(current))
        Clicked();
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid())
        return; // a press below the last entry selects nothing and clears nothing
    // The view moves the current entry before it selects it: report the click once both are
    // done, also for a press on the entry already selected.
    InMousePress = true;
    QListView::mousePressEvent(event);
    InMousePress = false;
    if (currentIndex() == hit)
        Clicked();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    // With nothing selected, as after a load, Down and Up select the first entry: the focus
    // coming in made it current, and the view would move on from it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        SelectedPosition() < 0 && Held.Count() > 0) {
        SelectByUser(0);
        return;
    }
    QListView::keyPressEvent(event);
}

void TListBox::SelectByUser(int position) {
    AnnounceRows();
    const QModelIndex found = Model->index(position);
    if (found == currentIndex()) {
        selectionModel()->select(found, QItemSelectionModel::ClearAndSelect);
        Clicked();
    } else {
        setCurrentIndex(found); // the click follows from currentChanged
    }
    scrollTo(found);
}

void TListBox::keyboardSearch(const QString& search) {
    const int position = Held.TypeAhead(ToUtf8(search), platform::Now());
    if (position < 0)
        return; // no entry: the selection stays
    SelectByUser(position);
}

void TListBox::updateGeometries() {
    QListView::updateGeometries();
    horizontalScrollBar()->setSingleStep(8);
}

} // namespace window::qt
