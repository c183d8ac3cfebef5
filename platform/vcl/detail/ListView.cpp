/*
 * Keeps a flat list of strings and shows it in rows whose place is computed from the row number,
 * the row height and the scroll bar's value. The model joins three stores into one sequence of
 * rows and wraps its changes in begin and end calls, which is how an attached view learns of them.
 * The view stores no positions: hit tests, selection and painting repeat the same arithmetic. An
 * insertion, a resize or a layout request recomputes the scroll range, and painting then asks the
 * model only for rows in the exposed area.
 */
#include "platform/vcl/detail/ListView.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Exceptions.h"

namespace vcl {

// ---- StringListModel ----

int StringListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Count());
}

QVariant StringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
    return rtl::ToQString(entry(static_cast<size_t>(index.row())));
  return {};
}

std::string_view StringListModel::At(qsizetype index) const {
  if (index < 0 || index >= Count()) throw rtl::EListError(index);
  return entry(static_cast<size_t>(index));
}

void StringListModel::Add(String item) {
  // Taken before the push, the count is the new row's number: with 3 entries the new one is row 3.
  const int row = static_cast<int>(Count());
  beginInsertRows(QModelIndex(), row, row);
  rest_.push_back(std::move(item));
  endInsertRows();
}

void StringListModel::InsertTop(String item) {
  beginInsertRows(QModelIndex(), 0, 0);
  // Appending makes the item row 0 because entry() reads top_ backwards: after A and then B, row 0
  // is top_[2 - 1 - 0], which is B.
  top_.push_back(std::move(item));
  endInsertRows();
}

void StringListModel::Clear() {
  // An empty list returns without a reset, so attached views do no work.
  if (Count() == 0) return;
  beginResetModel();
  top_ = {};  // the memory of a million entries goes back too
  lines_ = {};
  rest_ = {};
  endResetModel();
}

void StringListModel::Assign(std::vector<String> items) {
  beginResetModel();
  // Entries left in top_ would show up ahead of the new list's first row.
  top_.clear();
  lines_ = {};
  rest_ = std::move(items);
  endResetModel();
}

void StringListModel::AssignLines(rtl::TextLines lines) {
  beginResetModel();
  top_.clear();
  lines_ = std::move(lines);
  rest_ = {};
  endResetModel();
}

std::vector<String> StringListModel::ToVector() const {
  // Read in reverse, top_ comes out in row order, so all[i] matches entry(i).
  std::vector<String> all(top_.rbegin(), top_.rend());
  all.reserve(static_cast<size_t>(Count()));
  for (size_t i = 0; i < lines_.size(); ++i) all.emplace_back(lines_[i]);
  all.insert(all.end(), rest_.begin(), rest_.end());
  return all;
}

// ---- UniformRowView ----

UniformRowView::UniformRowView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  // The bar's value is used as a pixel offset throughout, so scrolling has to be by pixel, not by
  // item.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int UniformRowView::rowsOfModel() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// Positions, hit tests and the scroll range must all use this one height, or clicks would land on
// other rows than those drawn.
int UniformRowView::RowHeight() const { return fontMetrics().height() + 2; }

int UniformRowView::horizontalOffset() const { return 0; }

int UniformRowView::verticalOffset() const { return verticalScrollBar()->value(); }

QRect UniformRowView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex()) return {};
  const int h = RowHeight();
  return QRect(0, index.row() * h - verticalOffset(), viewport()->width(), h);
}

QModelIndex UniformRowView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0) return {};
  // With rows 20 pixels high and the bar at 30, y = 15 gives 45 / 20, row 2; below the last row
  // the index is invalid.
  const int row = (point.y() + verticalOffset()) / RowHeight();
  return row < rowsOfModel() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

void UniformRowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int h = RowHeight();
  const int top = index.row() * h;
  const int visible = viewport()->height();
  // The bar clamps values to its range, so targets past either end need no check.
  QScrollBar* bar = verticalScrollBar();
  switch (hint) {
    case PositionAtTop: bar->setValue(top); break;
    case PositionAtBottom: bar->setValue(top + h - visible); break;
    case PositionAtCenter: bar->setValue(top + h / 2 - visible / 2); break;
    // Scrolls by the least needed: with 20-pixel rows, 100 pixels visible and the bar at 0, row 5
    // ends at 120, so the bar moves to 20.
    case EnsureVisible:
      if (top < bar->value())
        bar->setValue(top);
      else if (top + h > bar->value() + visible)
        bar->setValue(top + h - visible);
      break;
  }
}

void UniformRowView::doItemsLayout() {
  updateGeometries();
  viewport()->update();
}

void UniformRowView::updateGeometries() {
  QAbstractItemView::updateGeometries();
  const int h = RowHeight();
  // Counted in 64 bits, since rows times height can exceed an int; a list shorter than the
  // viewport gets the range 0 to 0.
  const qint64 content = static_cast<qint64>(rowsOfModel()) * h;
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(h);
  bar->setPageStep(viewport()->height());
  bar->setRange(0, static_cast<int>(std::clamp<qint64>(content - viewport()->height(), 0, INT_MAX)));
}

QModelIndex UniformRowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = rowsOfModel();
  if (rows == 0) return {};
  // One row less than fits, so a row of context stays in view: 100 / 20 - 1 = 4.
  const int page = std::max(1, viewport()->height() / RowHeight() - 1);
  // With no current row, -1 makes MoveDown land on row 0; the clamp at the end holds moves at the
  // first and last rows.
  int row = currentIndex().isValid() ? currentIndex().row() : -1;
  switch (action) {
    case MoveUp:
    case MovePrevious: row = row < 0 ? 0 : row - 1; break;
    case MoveDown:
    case MoveNext: row = row + 1; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row = row < 0 ? page : row + page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    default: break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), modelColumn(), rootIndex());
}

void UniformRowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const int rows = rowsOfModel();
  if (rows == 0 || !selectionModel()) return;
  const QRect r = rect.normalized();
  const int h = RowHeight();
  // The rectangle is in viewport pixels, so the offset is added first; parts beyond the list count
  // as its nearest row.
  const int first = std::clamp((r.top() + verticalOffset()) / h, 0, rows - 1);
  const int last = std::clamp((r.bottom() + verticalOffset()) / h, 0, rows - 1);
  const QItemSelection selection(model()->index(first, modelColumn(), rootIndex()),
                                 model()->index(last, modelColumn(), rootIndex()));
  selectionModel()->select(selection, flags);
}

QRegion UniformRowView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect shown = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    const QRect top = visualRect(model()->index(range.top(), modelColumn(), rootIndex()));
    const QRect bottom = visualRect(model()->index(range.bottom(), modelColumn(), rootIndex()));
    // Rows are contiguous, so the first and last rectangles span the whole range.
    region += top.united(bottom).intersected(shown);
  }
  return region;
}

void UniformRowView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int rows = rowsOfModel();
  if (rows == 0) return;
  const int h = RowHeight();
  const QRect area = event->rect();
  const int first = std::max(0, (area.top() + verticalOffset()) / h);
  const int last = std::min(rows - 1, (area.bottom() + verticalOffset()) / h);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex current = currentIndex();
  const bool focused = hasFocus();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    // A fresh copy per row keeps one row's selected or focus flag from carrying over to the next.
    QStyleOptionViewItem o = option;
    o.rect = visualRect(index);
    if (selectionModel() && selectionModel()->isSelected(index)) o.state |= QStyle::State_Selected;
    if (focused && index == current) o.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, o, index);
  }
}

void UniformRowView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  updateGeometries();
}

// Shifts the pixels already drawn; only the uncovered strip needs painting.
void UniformRowView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void UniformRowView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  viewport()->update();
}

// The model still holds the rows at this point, so the scroll range is not recomputed here.
// StringListModel shrinks only by resets and does not come this way.
void UniformRowView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
  viewport()->update();
}

}  // namespace vcl
