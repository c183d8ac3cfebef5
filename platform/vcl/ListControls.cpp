#include "platform/vcl/ListControls.h"

#include <QCompleter>
#include <QLineEdit>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

// ---- AnsiListModel ----

int AnsiListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant AnsiListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(items_.size())) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
    return rtl::AnsiToUnicode(items_[static_cast<size_t>(index.row())]);
  return {};
}

const AnsiString& AnsiListModel::At(qsizetype index) const {
  if (index < 0 || index >= Count()) throw rtl::EListError(index);
  return items_[static_cast<size_t>(index)];
}

void AnsiListModel::Add(AnsiString item) {
  const int row = static_cast<int>(items_.size());
  beginInsertRows(QModelIndex(), row, row);
  items_.push_back(std::move(item));
  endInsertRows();
}

void AnsiListModel::InsertTop(AnsiString item) {
  beginInsertRows(QModelIndex(), 0, 0);
  items_.push_front(std::move(item));
  endInsertRows();
}

void AnsiListModel::Clear() {
  if (items_.empty()) return;
  beginResetModel();
  items_.clear();
  endResetModel();
}

void AnsiListModel::Assign(std::vector<AnsiString> items) {
  beginResetModel();
  items_.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  endResetModel();
}

// ---- TListBox ----

TListBox::TListBox(QWidget* parent, int left, int top, int width, int height) : QListView(parent), model_(this) {
  setGeometry(left, top, width, height);
  setUniformItemSizes(true);
  setLayoutMode(QListView::SinglePass);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setModel(&model_);
  NameAfterGroup(this);
}

// ---- TComboBox ----

TComboBox::TComboBox(QWidget* parent, int left, int top, int width, int height) : QComboBox(parent), model_(this) {
  setGeometry(left, top, width, height);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setModel(&model_);
  if (QCompleter* c = completer()) {
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setCompletionMode(QCompleter::InlineCompletion);
  }
  NameAfterGroup(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { TextTyped(t); });
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { itemIndex_ = index; });
}

void TComboBox::Assign(std::vector<AnsiString> items) {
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

AnsiString TComboBox::SelectedText() const { return itemIndex_ < 0 ? AnsiString() : model_.At(itemIndex_); }

void TComboBox::TextTyped(const QString& text) {
  itemIndex_ = -1;
  if (text.isEmpty()) return;
  for (qsizetype i = 0; i < model_.Count(); ++i) {
    if (rtl::AnsiToUnicode(model_.At(i)).startsWith(text, Qt::CaseInsensitive)) {
      itemIndex_ = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace vcl
