#include "platform/vcl/ListControls.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QtText.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/detail/ListView.h"

namespace vcl {
namespace {

class ListBoxWidget : public UniformRowView {
 public:
  explicit ListBoxWidget(QWidget* parent) : UniformRowView(parent), model(this) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(&model);
  }
  StringListModel model;
};

class ComboBoxWidget : public QComboBox {
 public:
  explicit ComboBoxWidget(QWidget* parent);
  void Assign(std::vector<String> items);
  void SetItemIndex(int index);
  StringListModel model;
  int itemIndex = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void selectWholeText();
  void textTyped(const QString& text);
  bool deleting_ = false;         // the last key pressed in the edit deletes
  bool selectOnRelease_ = false;  // the keyboard came with a click into the edit
  bool shownAnew_ = false;        // the window was shown and the box has not had the keyboard since
};

StringListModel& modelOf(const TListBox& list) { return static_cast<ListBoxWidget&>(QtAccess::Widget(list)).model; }

ComboBoxWidget& widgetOf(const TComboBox& box) { return static_cast<ComboBoxWidget&>(QtAccess::Widget(box)); }

}  // namespace

// ---- TListBox ----

TListBox::TListBox(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new ListBoxWidget(QtAccess::Parent(parent))) {
  QWidget& view = QtAccess::Widget(*this);
  view.setGeometry(left, top, width, height);
  NameAfterGroup(&view);
}

std::ptrdiff_t TListBox::Count() const { return modelOf(*this).Count(); }
std::string_view TListBox::Item(std::ptrdiff_t index) const { return modelOf(*this).At(index); }
void TListBox::Add(String item) { modelOf(*this).Add(std::move(item)); }
void TListBox::InsertTop(String item) { modelOf(*this).InsertTop(std::move(item)); }
void TListBox::Clear() { modelOf(*this).Clear(); }
void TListBox::Assign(std::vector<String> items) { modelOf(*this).Assign(std::move(items)); }
void TListBox::AssignLines(rtl::TextLines lines) { modelOf(*this).AssignLines(std::move(lines)); }
std::vector<String> TListBox::Items() const { return modelOf(*this).ToVector(); }

// ---- TComboBox ----

TComboBox::TComboBox(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new ComboBoxWidget(QtAccess::Parent(parent))) {
  QWidget& box = QtAccess::Widget(*this);
  box.setGeometry(left, top, width, height);
  NameAfterGroup(&box);
}

void TComboBox::Assign(std::vector<String> items) { widgetOf(*this).Assign(std::move(items)); }
std::ptrdiff_t TComboBox::Count() const { return widgetOf(*this).model.Count(); }
std::string_view TComboBox::Item(std::ptrdiff_t index) const { return widgetOf(*this).model.At(index); }
int TComboBox::ItemIndex() const { return widgetOf(*this).itemIndex; }
void TComboBox::SetItemIndex(int index) { widgetOf(*this).SetItemIndex(index); }

String TComboBox::SelectedText() const {
  const ComboBoxWidget& box = widgetOf(*this);
  return box.itemIndex < 0 ? String() : String(box.model.At(box.itemIndex));
}

ComboBoxWidget::ComboBoxWidget(QWidget* parent) : QComboBox(parent), model(this) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setView(new UniformRowView(this));  // the opened list of a large catalogue stays quick
  setModel(&model);
  setCompleter(nullptr);  // the completion is textTyped's
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { textTyped(t); });
  lineEdit()->installEventFilter(this);
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { itemIndex = index; });
}

bool ComboBoxWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    deleting_ = key == Qt::Key_Backspace || key == Qt::Key_Delete;
  }
  // The press of the click that brought the keyboard put the cursor where it landed;
  // the whole text is selected again when the button comes up, unless the user dragged
  // over a part of it.
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && selectOnRelease_) {
    selectOnRelease_ = false;
    if (!lineEdit()->hasSelectedText()) selectWholeText();
  }
  return QComboBox::eventFilter(watched, event);
}

void ComboBoxWidget::selectWholeText() {
  // From the end back to the start, so that the cursor is at the start and a name
  // longer than the box shows its beginning.
  const int length = static_cast<int>(lineEdit()->text().size());
  lineEdit()->setSelection(length, -length);
}

void ComboBoxWidget::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  // At the window's showing, by Tab or Shift+Tab, by a click after another control had
  // the keyboard, or sent by the program. Coming back from its own opened list or a
  // context menu is no new arrival, and neither is the window becoming active again
  // (the user comes back to go on typing), unless it has just been shown.
  const bool shownAnew = std::exchange(shownAnew_, false);
  if (event->reason() == Qt::PopupFocusReason) return;
  if (event->reason() == Qt::ActiveWindowFocusReason && !shownAnew) return;
  selectWholeText();
  selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void ComboBoxWidget::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // Shown by the program, with its window or alone; a window restored from an icon is
  // shown by the window system.
  if (!event->spontaneous()) shownAnew_ = true;
}

void ComboBoxWidget::focusOutEvent(QFocusEvent* event) {
  selectOnRelease_ = false;
  QComboBox::focusOutEvent(event);
}

void ComboBoxWidget::Assign(std::vector<String> items) {
  model.Assign(std::move(items));
  SetItemIndex(-1);
}

void ComboBoxWidget::SetItemIndex(int index) {
  if (index < -1 || index >= model.Count()) throw rtl::EListError(index);
  itemIndex = index;
  setCurrentIndex(index);
  if (index < 0) setEditText(QString());
  lineEdit()->setCursorPosition(0);  // a long name shows from its start
}

void ComboBoxWidget::textTyped(const QString& typed) {
  itemIndex = -1;
  QString entry;
  if (!typed.isEmpty()) {
    for (qsizetype i = 0; i < model.Count(); ++i) {
      entry = rtl::ToQString(model.At(i));
      if (entry.startsWith(typed, Qt::CaseInsensitive)) {
        itemIndex = static_cast<int>(i);
        break;
      }
    }
  }
  // The list's own current entry follows, so the arrow keys and the opened list go on
  // from the selected entry. While the user types on, the edit shows the selected
  // entry with its untyped rest selected; while deleting, what was typed stays.
  QLineEdit* edit = lineEdit();
  const int cursor = edit->cursorPosition();
  const bool completing = itemIndex >= 0 && !deleting_ && cursor == typed.size();
  const QSignalBlocker quiet(this);
  setCurrentIndex(itemIndex);
  if (completing) {
    edit->setText(entry);
    edit->setSelection(static_cast<int>(entry.size()), static_cast<int>(typed.size() - entry.size()));
  } else {
    edit->setText(typed);
    edit->setCursorPosition(cursor);
  }
}

}  // namespace vcl
