#include "platform/vcl/ListControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <utility>
#include <QLineEdit>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

// ---- AnsiListModel ----

int AnsiListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(Count()); }

QVariant AnsiListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
    return rtl::ToQString(Row(static_cast<size_t>(index.row())));
  return {};
}

const String& AnsiListModel::At(qsizetype index) const {
  if (index < 0 || index >= Count()) throw rtl::EListError(index);
  return Row(static_cast<size_t>(index));
}

void AnsiListModel::Add(String item) {
  const int row = static_cast<int>(Count());
  beginInsertRows(QModelIndex(), row, row);
  rest_.push_back(std::move(item));
  endInsertRows();
}

void AnsiListModel::InsertTop(String item) {
  beginInsertRows(QModelIndex(), 0, 0);
  top_.push_back(std::move(item));
  endInsertRows();
}

void AnsiListModel::Clear() {
  if (Count() == 0) return;
  beginResetModel();
  top_ = {};  // the memory of a million entries goes back too
  rest_ = {};
  endResetModel();
}

void AnsiListModel::Assign(std::vector<String> items) {
  beginResetModel();
  top_.clear();
  rest_ = std::move(items);
  endResetModel();
}

std::vector<String> AnsiListModel::ToVector() const {
  std::vector<String> all(top_.rbegin(), top_.rend());
  all.insert(all.end(), rest_.begin(), rest_.end());
  return all;
}

// ---- UniformRowView ----

UniformRowView::UniformRowView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int UniformRowView::Rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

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
  const int row = (point.y() + verticalOffset()) / RowHeight();
  return row < Rows() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

void UniformRowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int h = RowHeight();
  const int top = index.row() * h;
  const int visible = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  switch (hint) {
    case PositionAtTop: bar->setValue(top); break;
    case PositionAtBottom: bar->setValue(top + h - visible); break;
    case PositionAtCenter: bar->setValue(top + h / 2 - visible / 2); break;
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
  const qint64 content = static_cast<qint64>(Rows()) * h;
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(h);
  bar->setPageStep(viewport()->height());
  bar->setRange(0, static_cast<int>(std::clamp<qint64>(content - viewport()->height(), 0, INT_MAX)));
}

QModelIndex UniformRowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = Rows();
  if (rows == 0) return {};
  const int page = std::max(1, viewport()->height() / RowHeight() - 1);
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
  const int rows = Rows();
  if (rows == 0 || !selectionModel()) return;
  const QRect r = rect.normalized();
  const int h = RowHeight();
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
    region += top.united(bottom).intersected(shown);
  }
  return region;
}

void UniformRowView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int rows = Rows();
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

void UniformRowView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void UniformRowView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  viewport()->update();
}

void UniformRowView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
  viewport()->update();
}

// ---- TListBox ----

TListBox::TListBox(TWinControl* parent, int left, int top, int width, int height)
    : UniformRowView(QtAccess::Parent(parent)), TControl(static_cast<QWidget&>(*this)), model_(this) {
  setGeometry(left, top, width, height);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setModel(&model_);
  NameAfterGroup(this);
}

// ---- TComboBox ----

TComboBox::TComboBox(TWinControl* parent, int left, int top, int width, int height)
    : QComboBox(QtAccess::Parent(parent)), TControl(static_cast<QWidget&>(*this)), model_(this) {
  setGeometry(left, top, width, height);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setView(new UniformRowView(this));  // the opened list of a large catalogue stays quick
  setModel(&model_);
  setCompleter(nullptr);  // the completion is TextTyped's
  NameAfterGroup(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { TextTyped(t); });
  lineEdit()->installEventFilter(this);
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { itemIndex_ = index; });
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    deleting_ = key == Qt::Key_Backspace || key == Qt::Key_Delete;
  }
  // The press of the click that brought the keyboard put the cursor where it landed;
  // the whole text is selected again when the button comes up, unless the user dragged
  // over a part of it.
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && selectOnRelease_) {
    selectOnRelease_ = false;
    if (!lineEdit()->hasSelectedText()) SelectWholeText();
  }
  return QComboBox::eventFilter(watched, event);
}

void TComboBox::SelectWholeText() {
  // From the end back to the start, so that the cursor is at the start and a name
  // longer than the box shows its beginning.
  const int length = static_cast<int>(lineEdit()->text().size());
  lineEdit()->setSelection(length, -length);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  // At the window's showing, by Tab or Shift+Tab, by a click after another control had
  // the keyboard, or sent by the program. Coming back from its own opened list or a
  // context menu is no new arrival, and neither is the window becoming active again
  // (the user comes back to go on typing), unless it has just been shown.
  const bool shownAnew = std::exchange(shownAnew_, false);
  if (event->reason() == Qt::PopupFocusReason) return;
  if (event->reason() == Qt::ActiveWindowFocusReason && !shownAnew) return;
  SelectWholeText();
  selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void TComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // Shown by the program, with its window or alone; a window restored from an icon is
  // shown by the window system.
  if (!event->spontaneous()) shownAnew_ = true;
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  selectOnRelease_ = false;
  QComboBox::focusOutEvent(event);
}

void TComboBox::Assign(std::vector<String> items) {
  model_.Assign(std::move(items));
  SetItemIndex(-1);
}

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) throw rtl::EListError(index);
  itemIndex_ = index;
  setCurrentIndex(index);
  if (index < 0) setEditText(QString());
  lineEdit()->setCursorPosition(0);  // a long name shows from its start
}

String TComboBox::SelectedText() const { return itemIndex_ < 0 ? String() : model_.At(itemIndex_); }

void TComboBox::TextTyped(const QString& typed) {
  itemIndex_ = -1;
  QString entry;
  if (!typed.isEmpty()) {
    for (qsizetype i = 0; i < model_.Count(); ++i) {
      entry = rtl::ToQString(model_.At(i));
      if (entry.startsWith(typed, Qt::CaseInsensitive)) {
        itemIndex_ = static_cast<int>(i);
        break;
      }
    }
  }
  // The list's own current entry follows, so the arrow keys and the opened list go on
  // from the selected entry. While the user types on, the edit shows the selected
  // entry with its untyped rest selected; while deleting, what was typed stays.
  QLineEdit* edit = lineEdit();
  const int cursor = edit->cursorPosition();
  const bool completing = itemIndex_ >= 0 && !deleting_ && cursor == typed.size();
  const QSignalBlocker quiet(this);
  setCurrentIndex(itemIndex_);
  if (completing) {
    edit->setText(entry);
    edit->setSelection(static_cast<int>(entry.size()), static_cast<int>(typed.size() - entry.size()));
  } else {
    edit->setText(typed);
    edit->setCursorPosition(cursor);
  }
}

}  // namespace vcl
