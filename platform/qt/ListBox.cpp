/*
 * Holds a list of texts and shows them in a Qt list view, through a model that reads the entries
 * straight from the box. Adding and clearing entries happens between the model's begin and end
 * calls, which keep the view's rows in step with the vector. The user's selections come in by key,
 * mouse press or typed text and are reported with Clicked. ProgramSelecting and InMousePress
 * silence currentChanged while the program or a mouse press moves the current entry, so that the
 * first reports nothing and the second reports once.
 */
#include "platform/qt/ListBox.h"

#include "platform/Errors.h"
#include "platform/Yield.h"
#include "platform/qt/Application.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace platform::qt {

namespace {
// The longest pause between two typed keys that still extends the search text.
constexpr qint64 TypeAheadResetMs = 500;
}

// Shows the box's entries; converts a text for the screen only when it is drawn.
class TListBox::EntryModel : public QAbstractListModel {
  public:
    // The box is also the model's QObject parent and deletes it, so the model needs no other
    // owner.
    explicit EntryModel(TListBox& box) : QAbstractListModel(&box), Box(box) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : Box.Count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= Box.Count())
            return {};
        if (role == Qt::DisplayRole)
            return FromAnsi(Box.Entries[static_cast<size_t>(index.row())]);
        if (role == Qt::SizeHintRole) {
            // Every entry is as wide as the scroll extent: content beyond it cannot be reached.
            const int width =
                Box.HorizontalExtent > 0 ? Box.HorizontalExtent : Box.viewport()->width();
            return QSize(width, Box.EntryHeight);
        }
        return {};
    }
    void Reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    void Append(const std::string& text) {
        // Announced before the vector grows, because Count() must still give the new entry's row
        // here.
        beginInsertRows({}, Box.Count(), Box.Count());
        Box.Entries.push_back(text);
        endInsertRows();
    }
    void AppendRange(std::vector<std::string>::const_iterator first,
                     std::vector<std::string>::const_iterator last) {
        const int count = static_cast<int>(last - first);
        // Both rows are inclusive: 3 entries added to 10 are rows 10 to 12. The range must not be
        // empty, or the last row would lie before the first; Assign's loop passes at least one
        // entry.
        beginInsertRows({}, Box.Count(), Box.Count() + count - 1);
        Box.Entries.insert(Box.Entries.end(), first, last);
        endInsertRows();
    }
    void Changed(int row) { emit dataChanged(index(row), index(row), {Qt::DisplayRole}); }
    // A new width or height changes no entry, so the view is told through the layout signals to
    // measure again.
    void LayoutChanged() {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

  private:
    TListBox& Box;
};

TListBox::TListBox(QWidget* parent) : QListView(parent), Model(new EntryModel(*this)) {
    setModel(Model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one entry for all of them, which holds as long as data() gives each
    // row the same size.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

std::string TListBox::Get(int index) const {
    CheckGet(index);
    return Entries[static_cast<size_t>(index)];
}

// An index equal to Count() appends a row; a lower one replaces the text in place, and the view
// only repaints it.
void TListBox::Put(int index, const std::string& text) {
    CheckPut(index);
    ++Changes;
    if (index == Count()) {
        Model->Append(text);
        return;
    }
    Entries[static_cast<size_t>(index)] = text;
    Model->Changed(index);
}

void TListBox::Clear() {
    ++Changes;
    Model->Reset([this] { Entries.clear(); });
}

void TListBox::Assign(const std::vector<std::string>& texts) {
    // In slices with a yield between them: a data file's hundreds of thousands of lines, copied
    // and shown at once, would hold the window unpainted for tens of milliseconds.
    constexpr size_t Slice = 8192;
    Clear();
    ++Changes;
    Entries.reserve(texts.size());
    // For 20000 texts the slices hold 8192, 8192 and 3616 entries.
    for (size_t start = 0; start < texts.size(); start += Slice) {
        const size_t end = std::min(texts.size(), start + Slice);
        Model->AppendRange(texts.begin() + static_cast<std::ptrdiff_t>(start),
                           texts.begin() + static_cast<std::ptrdiff_t>(end));
        // Code run by the yield finds the model consistent but perhaps only partly filled. The
        // caller's texts must stay unchanged until the last slice, as they are still being read.
        platform::YieldToMessageLoop();
    }
}

int TListBox::SelectedPosition() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SelectPosition(int index) {
    ProgramSelecting = true;
    if (index >= 0 && index < Count()) {
        setCurrentIndex(Model->index(index));
        scrollTo(Model->index(index));
    } else {
        // This removes the selection but not the current index, so an entry can be current without
        // being selected.
        clearSelection();
    }
    ProgramSelecting = false;
}

void TListBox::SetHorizontalExtent(int pixels) {
    HorizontalExtent = pixels;
    Model->LayoutChanged();
}

void TListBox::SetEntryHeight(int pixels) {
    EntryHeight = pixels;
    Model->LayoutChanged();
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (!ProgramSelecting && !InMousePress && current.isValid())
        emit Clicked();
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
    // Reports only if the press really made this entry the current one.
    if (currentIndex() == hit)
        emit Clicked();
}

// "a" and then "b" within the limit search for "ab"; after a longer pause the search is for "b"
// alone. The timer restarts with each key, so the limit applies to the pause and not to the whole
// word. The search begins at the top each time and takes the first match; without one the
// selection stays.
void TListBox::keyboardSearch(const QString& search) {
    if (!SinceTyped.isValid() || SinceTyped.elapsed() > TypeAheadResetMs)
        TypedText.clear();
    TypedText += search;
    SinceTyped.start();
    for (int i = 0; i < Count(); ++i) {
        if (!FromAnsi(Entries[static_cast<size_t>(i)]).startsWith(TypedText, Qt::CaseInsensitive))
            continue;
        const QModelIndex found = Model->index(i);
        // Setting the same current index again would not reach currentChanged, and the entry may
        // have lost its selection through SelectPosition, so it is selected and reported here.
        if (found == currentIndex()) {
            selectionModel()->select(found, QItemSelectionModel::ClearAndSelect);
            emit Clicked();
        } else {
            setCurrentIndex(found);
        }
        return;
    }
}

void TListBox::updateGeometries() {
    QListView::updateGeometries();
    // Set after the base call, which may choose a step of its own; the unit is pixels because of
    // ScrollPerPixel.
    horizontalScrollBar()->setSingleStep(8);
}

} // namespace platform::qt
