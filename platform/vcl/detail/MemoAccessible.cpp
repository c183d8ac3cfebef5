#include "platform/vcl/detail/MemoAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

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

  // The piece of text before, at or after an offset. Letters by Qt's grapheme rules
  // (a letter with its marks whole); words, sentences, lines and paragraphs as Qt's
  // plain-text field gives them: the piece around the offset, or around the place
  // just before it or at its end. Where that field would ask its text for a place
  // before the start (and get its caret's piece), there is nothing before.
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
    if (type == QAccessible::CharBoundary) return letterAround(side, offset, start, end);
    Piece piece = pieceAt(m->PositionOf(offset), type);
    if (side == Side::Before) {
      if (piece.start <= 0) return {};
      piece = pieceAt(m->PositionBefore(piece.from), type);
    } else if (side == Side::After) {
      piece = pieceAt(piece.to, type);
    }
    *start = piece.start;
    *end = piece.end;
    return m->Range(piece.from, piece.to);
  }

  // A piece of the text: its offsets, and its byte positions.
  struct Piece {
    int start, end;
    long from, to;
  };

  // The word, sentence, line or paragraph at a place, as Qt's plain-text field finds
  // it (with its text cursor), on the lines around the place: more lines are taken
  // while the piece reaches their edge.
  Piece pieceAt(long position, QAccessible::TextBoundaryType type) const {
    MemoWidget* m = memo();
    const long line = m->LineOf(position);
    if (type == QAccessible::LineBoundary) return rowAt(position, line);
    const long lines = m->LineCount();
    const std::string_view t = m->Utf8();
    for (long span = 1;; span *= 4) {
      const long first = std::max(0l, line - span), last = std::min(lines - 1, line + span);
      const long from = m->LineStart(first);
      const long to = last + 1 < lines ? m->LineStart(last + 1) : static_cast<long>(t.size());
      const QString text = m->Range(from, to);
      QTextDocument document(text);
      QTextCursor cursor(&document);
      cursor.setPosition(
          static_cast<int>(memotext::Utf16Length(t.data() + from, static_cast<size_t>(position - from))));
      const QPair<int, int> found = QAccessible::qAccessibleTextBoundaryHelper(cursor, type);
      const bool atStart = first > 0 && found.first <= 0;
      const bool atEnd = last < lines - 1 && found.second >= text.size();
      if (atStart || atEnd) continue;
      const int base = offset(from);
      const auto bytes = [&](int at) {
        return from + static_cast<long>(memotext::BytesOfUtf16(t.data() + from, static_cast<size_t>(to - from), at));
      };
      return {found.first + base, found.second + base, bytes(found.first), bytes(found.second)};
    }
  }

  // The line as shown (a row of a wrapped line) around a place, without its break; a
  // row wrapped at a space without that space, as Qt's field has it.
  Piece rowAt(long position, long line) const {
    MemoWidget* m = memo();
    long from = m->LineStart(line), to = m->LineEnd(line);
    const std::string_view t = m->Utf8();
    if (m->Wrapping() && from < to) {
      const long height = std::max(1l, m->TextHeight(line));
      const long y = m->YOf(position);
      if (m->YOf(from) != m->YOf(to)) {
        from = std::max(from, m->PositionAt(0, y + height / 2));
        if (m->YOf(to) > y) {
          to = std::min(to, m->PositionAt(0, y + height + height / 2));
          if (to > from && m->SpaceBefore(to)) to = m->PositionBefore(to);
        }
      }
    }
    const int start = offset(from);
    return {start, start + static_cast<int>(memotext::Utf16Length(t.data() + from, static_cast<size_t>(to - from))),
            from, to};
  }

  // Qt's own rules for letters, the ones its text interface comes with, run on the
  // lines around the offset (a letter never runs across a line break).
  QString letterAround(Side side, int offset, int* start, int* end) const {
    MemoWidget* m = memo();
    const long lines = m->LineCount();
    const long line = m->LineOf(m->PositionOf(offset));
    const long first = std::max(0l, line - 1), last = std::min(lines - 1, line + 1);
    const long from = m->LineStart(first);
    const long to = last + 1 < lines ? m->LineStart(last + 1) : static_cast<long>(m->Utf8().size());
    const QString piece = m->Range(from, to);
    const int base = this->offset(from);
    PlainAccessibleText text(piece);
    int s = -1, e = -1;
    QString found;
    const QAccessible::TextBoundaryType type = QAccessible::CharBoundary;
    switch (side) {
      case Side::Before: found = text.QAccessibleTextInterface::textBeforeOffset(offset - base, type, &s, &e); break;
      case Side::At: found = text.QAccessibleTextInterface::textAtOffset(offset - base, type, &s, &e); break;
      case Side::After: found = text.QAccessibleTextInterface::textAfterOffset(offset - base, type, &s, &e); break;
    }
    *start = s < 0 ? -1 : s + base;
    *end = e < 0 ? -1 : e + base;
    return found;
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
