// The list model and view under the list box and the drop-down box: a model of UTF-8
// strings (uniform item sizes, text made only for the rows shown), so a list takes a
// million entries in one call and inserts at the top in constant time. A list of lines
// held as one text (rtl::TextLines) is shown from that text, with no string per entry.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/TextLines.h"

namespace vcl {

class StringListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  qsizetype Count() const { return static_cast<qsizetype>(top_.size() + lines_.size() + rest_.size()); }
  // Valid until the list changes.
  std::string_view At(qsizetype index) const;  // throws "List index out of bounds (%d)"
  void Add(String item);
  void InsertTop(String item);
  void Clear();
  void Assign(std::vector<String> items);
  void AssignLines(rtl::TextLines lines);
  std::vector<String> ToVector() const;

 private:
  // The entries inserted at the top, newest last, then the assigned lines or strings,
  // then the added ones: inserting at the top, adding and taking over a whole list are
  // all constant time.
  std::string_view entry(size_t row) const {
    if (row < top_.size()) return top_[top_.size() - 1 - row];
    row -= top_.size();
    if (row < lines_.size()) return lines_[row];
    return rest_[row - lines_.size()];
  }
  std::vector<String> top_;
  rtl::TextLines lines_;
  std::vector<String> rest_;
};

// A list view whose rows all have one height, laid out by arithmetic: inserting,
// scrolling and painting cost the same with ten rows or a million, where the stock
// list view lays every row out again after each insertion. It stays a QListView, so
// keyboard, selection and the accessibility of list entries work as usual.
class UniformRowView : public QListView {
 public:
  explicit UniformRowView(QWidget* parent);
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  int RowHeight() const;

 protected:
  void doItemsLayout() override;
  void updateGeometries() override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  int rowsOfModel() const;
};

}  // namespace vcl
