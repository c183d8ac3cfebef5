// The list box and the editable drop-down box. The list box is a view over a model of
// Windows-1250 strings (uniform item sizes, text made only for the rows shown), so it
// takes a million entries in one call and inserts at the top in constant time.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class AnsiListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  qsizetype Count() const { return static_cast<qsizetype>(top_.size() + rest_.size()); }
  const String& At(qsizetype index) const;  // throws "List index out of bounds (%d)"
  void Add(String item);
  void InsertTop(String item);
  void Clear();
  void Assign(std::vector<String> items);
  std::vector<String> ToVector() const;

 private:
  // The entries inserted at the top, newest last, then the assigned and added ones:
  // inserting at the top, adding and taking over a whole list are all constant time.
  const String& Row(size_t row) const {
    return row < top_.size() ? top_[top_.size() - 1 - row] : rest_[row - top_.size()];
  }
  std::vector<String> top_;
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
  int Rows() const;
};

class TListBox : private UniformRowView, public TControl {
 public:
  TListBox(TWinControl* parent, int left, int top, int width, int height);
  qsizetype Count() const { return model_.Count(); }
  const String& Item(qsizetype index) const { return model_.At(index); }
  void Add(String item) { model_.Add(std::move(item)); }
  void InsertTop(String item) { model_.InsertTop(std::move(item)); }
  void Clear() { model_.Clear(); }
  // Replaces every entry in one call.
  void Assign(std::vector<String> items) { model_.Assign(std::move(items)); }
  std::vector<String> Items() const { return model_.ToVector(); }

 private:
  AnsiListModel model_;
};

// Typing selects the first entry that begins with the typed text, ignoring letter
// case, and no entry when none does; the programs use the selected entry, never the
// edit text. Whenever the keyboard arrives at the box (as its window is shown, by Tab
// or Shift+Tab, by a click after another control had it, or sent there by the
// program) its whole text is selected, so that what the user types replaces it; when
// the window merely becomes active again, what was typed and selected stays, so that
// typing goes on where it was.
class TComboBox : private QComboBox, public TControl {
 public:
  TComboBox(TWinControl* parent, int left, int top, int width, int height);
  void Assign(std::vector<String> items);
  qsizetype Count() const { return model_.Count(); }
  const String& Item(qsizetype index) const { return model_.At(index); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The selected entry, empty when none is selected.
  String SelectedText() const;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void SelectWholeText();

  void TextTyped(const QString& text);
  AnsiListModel model_;
  int itemIndex_ = -1;
  bool deleting_ = false;         // the last key pressed in the edit deletes
  bool selectOnRelease_ = false;  // the keyboard came with a click into the edit
  bool shownAnew_ = false;        // the window was shown and the box has not had the keyboard since
};

}  // namespace vcl
