#include "platform/vcl/detail/MemoAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "platform/vcl/detail/MemoText.h"
#include "platform/vcl/detail/MemoWidget.h"
#include "platform/vcl/detail/PlainAccessibleText.h"

namespace vcl {
namespace {

enum class Side { Before, At, After };

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit MemoAccessible(MemoWidget* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.editable = true;
    return s;
  }

  // ---- selection and caret ----

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || memo()->SelectionEmpty()) return;
    *start = offset(memo()->SelectionStart());
    *end = offset(memo()->SelectionEnd());
  }
  int selectionCount() const override { return memo()->SelectionEmpty() ? 0 : 1; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) memo()->Deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) memo()->Select(memo()->PositionOf(start), memo()->PositionOf(end));
  }
  int cursorPosition() const override { return offset(memo()->CaretPosition()); }
  void setCursorPosition(int position) override { memo()->GoTo(memo()->PositionOf(position)); }

  // ---- text ----

  int characterCount() const override { return static_cast<int>(memo()->Utf16Length()); }

  QString text(int start, int end) const override {
    memo()->SettleChange();
    if (end < 0) end = characterCount();
    return memo()->Range(memo()->PositionOf(start), memo()->PositionOf(end));
  }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return around(Side::Before, offset, type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return around(Side::At, offset, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return around(Side::After, offset, type, start, end);
  }

  // ---- geometry ----

  QRect characterRect(int offset) const override {
    MemoWidget* m = memo();
    const long pos = m->PositionOf(offset);
    const int x = static_cast<int>(m->XOf(pos));
    const int y = static_cast<int>(m->YOf(pos));
    const long next = m->PositionAfter(pos);
    int width = 0;
    if (next > pos && m->YOf(next) == y)
      width = static_cast<int>(m->XOf(next)) - x;
    else if (next > pos)
      width = QFontMetrics(m->font()).horizontalAdvance(m->Range(pos, next));
    const int height = static_cast<int>(m->TextHeight(m->LineOf(pos)));
    return QRect(m->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = memo()->viewport()->mapFromGlobal(point);
    const long pos = memo()->PositionNear(p.x(), p.y());
    return pos < 0 ? -1 : offset(pos);
  }

  void scrollToSubstring(int start, int end) override {
    memo()->ScrollToRange(memo()->PositionOf(start), memo()->PositionOf(end));
  }

  QString attributes(int, int* start, int* end) const override {
    // One font and one colour for the whole text.
    *start = 0;
    *end = characterCount();
    return {};
  }

  // ---- editing ----

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    MemoWidget* m = memo();
    m->Replace(m->PositionOf(start), m->PositionOf(end), memotext::UnicodeToUtf8Lines(text));
  }

 private:
  MemoWidget* memo() const { return static_cast<MemoWidget*>(widget()); }
  int offset(long position) const { return static_cast<int>(memo()->OffsetOf(position)); }

  // Qt's own rules for the piece of text before, at or after an offset (the ones its
  // text interface comes with), run on the lines around it. Words, sentences and lines never run across a line break,
  // so the answer is the one for the whole text unless it reaches the edge of the lines looked at; then more lines are
  // taken.
  QString around(Side side, int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    MemoWidget* m = memo();
    m->SettleChange();
    *start = *end = -1;
    const int count = characterCount();
    if (offset == -1) offset = count;
    if (offset < 0 || offset > count) return {};
    if (type == QAccessible::NoBoundary) {
      if (side != Side::At) return {};
      *start = 0;
      *end = count;
      return m->Range(0, static_cast<long>(m->Utf8().size()));
    }
    // Qt's rule never ends for a word or sentence at the very end of a text that ends
    // in one; that is the last one, as at the offset before the end.
    if (side == Side::At && offset == count && count > 0 &&
        (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary))
      --offset;
    const long lines = m->LineCount();
    const long line = m->LineOf(m->PositionOf(offset));
    for (long span = 1;; span *= 4) {
      const long first = std::max(0l, line - span), last = std::min(lines - 1, line + span);
      const long from = m->LineStart(first);
      const long to = last + 1 < lines ? m->LineStart(last + 1) : static_cast<long>(m->Utf8().size());
      const QString piece = m->Range(from, to);
      const int base = this->offset(from);
      PlainAccessibleText text(piece);
      int s = -1, e = -1;
      QString found;
      switch (side) {
        case Side::Before: found = text.QAccessibleTextInterface::textBeforeOffset(offset - base, type, &s, &e); break;
        case Side::At: found = text.QAccessibleTextInterface::textAtOffset(offset - base, type, &s, &e); break;
        case Side::After: found = text.QAccessibleTextInterface::textAfterOffset(offset - base, type, &s, &e); break;
      }
      const bool atStart = first > 0 && s <= 0;
      const bool atEnd = last < lines - 1 && (e < 0 || e >= piece.size());
      if (atStart || atEnd) continue;
      *start = s < 0 ? -1 : s + base;
      *end = e < 0 ? -1 : e + base;
      return found;
    }
  }
};

QAccessibleInterface* memoFactory(const QString& className, QObject* object) {
  // The widget has no meta-object of its own, so it is asked about under its base
  // class's name, before the base class's factory, which was installed earlier.
  if (className == QLatin1String("QsciScintillaBase"))
    if (auto* memo = dynamic_cast<MemoWidget*>(object)) return new MemoAccessible(memo);
  return nullptr;
}

}  // namespace

void InstallMemoAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(memoFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl
