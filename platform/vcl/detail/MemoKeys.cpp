#include "platform/vcl/detail/MemoKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

namespace vcl {
namespace {

using Command = MemoKeys::Command;

// A key of the platform's text fields and the command that does the same.
struct StandardKey {
  QKeySequence::StandardKey key;
  Command command;
};

// In the order Qt's own text field tries them, so that where two bindings share keys
// the same one wins. Home and End keep to the line as it is shown, like Qt's.
constexpr StandardKey kStandardKeys[] = {
    {QKeySequence::Undo, Command::Undo},
    {QKeySequence::Redo, Command::Redo},
    {QKeySequence::Cut, Command::Cut},
    {QKeySequence::Copy, Command::Copy},
    {QKeySequence::Paste, Command::Paste},
    {QKeySequence::SelectAll, Command::SelectAll},
    {QKeySequence::MoveToNextChar, Command::CharRight},
    {QKeySequence::MoveToPreviousChar, Command::CharLeft},
    {QKeySequence::SelectNextChar, Command::CharRightExtend},
    {QKeySequence::SelectPreviousChar, Command::CharLeftExtend},
    {QKeySequence::MoveToNextWord, Command::WordRight},
    {QKeySequence::MoveToPreviousWord, Command::WordLeft},
    {QKeySequence::SelectNextWord, Command::WordRightExtend},
    {QKeySequence::SelectPreviousWord, Command::WordLeftExtend},
    {QKeySequence::MoveToNextLine, Command::LineDown},
    {QKeySequence::MoveToPreviousLine, Command::LineUp},
    {QKeySequence::SelectNextLine, Command::LineDownExtend},
    {QKeySequence::SelectPreviousLine, Command::LineUpExtend},
    {QKeySequence::MoveToStartOfLine, Command::HomeDisplay},
    {QKeySequence::MoveToEndOfLine, Command::LineEndDisplay},
    {QKeySequence::SelectStartOfLine, Command::HomeDisplayExtend},
    {QKeySequence::SelectEndOfLine, Command::LineEndDisplayExtend},
    {QKeySequence::MoveToStartOfBlock, Command::Home},
    {QKeySequence::MoveToEndOfBlock, Command::LineEnd},
    {QKeySequence::SelectStartOfBlock, Command::HomeExtend},
    {QKeySequence::SelectEndOfBlock, Command::LineEndExtend},
    {QKeySequence::MoveToStartOfDocument, Command::DocumentStart},
    {QKeySequence::MoveToEndOfDocument, Command::DocumentEnd},
    {QKeySequence::SelectStartOfDocument, Command::DocumentStartExtend},
    {QKeySequence::SelectEndOfDocument, Command::DocumentEndExtend},
    {QKeySequence::MoveToNextPage, Command::PageDown},
    {QKeySequence::MoveToPreviousPage, Command::PageUp},
    {QKeySequence::SelectNextPage, Command::PageDownExtend},
    {QKeySequence::SelectPreviousPage, Command::PageUpExtend},
    {QKeySequence::Delete, Command::Clear},
    {QKeySequence::DeleteEndOfWord, Command::DeleteWordRight},
    {QKeySequence::DeleteStartOfWord, Command::DeleteWordLeft},
    {QKeySequence::DeleteEndOfLine, Command::DeleteLineRight},
    {QKeySequence::InsertParagraphSeparator, Command::NewLine},
    {QKeySequence::InsertLineSeparator, Command::NewLine},
};

// What Qt's text fields take as typed text: not with Ctrl (or Ctrl+Shift) alone, which
// make shortcuts; printable characters, private-use ones and formatting marks.
bool isTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
  if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

bool isVertical(QKeySequence::StandardKey key) {
  switch (key) {
    case QKeySequence::MoveToNextLine:
    case QKeySequence::MoveToPreviousLine:
    case QKeySequence::SelectNextLine:
    case QKeySequence::SelectPreviousLine:
    case QKeySequence::MoveToNextPage:
    case QKeySequence::MoveToPreviousPage:
    case QKeySequence::SelectNextPage:
    case QKeySequence::SelectPreviousPage: return true;
    default: return false;
  }
}

}  // namespace

void MemoKeys::Press(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      event->ignore();  // a modifier alone moves nothing, and the caret's memories stay
      return;
    default: break;
  }
  if (runStandardKey(event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    field_.Backspace();
    event->accept();
    return;
  }
  if (isTypedText(event)) {
    if (event->text().at(0).isPrint()) {
      // No key is bound there any more: it types the text.
      field_.TypeKey(event);
    } else {
      // A character beyond 16 bits, a private-use one: the widget would drop it.
      field_.TypeText(event->text());
      event->accept();
    }
    return;
  }
  event->ignore();
}

bool MemoKeys::runStandardKey(QKeyEvent* event) {
  for (const StandardKey& k : kStandardKeys) {
    if (!event->matches(k.key)) continue;
    const bool page = k.key == QKeySequence::MoveToNextPage || k.key == QKeySequence::MoveToPreviousPage ||
                      k.key == QKeySequence::SelectNextPage || k.key == QKeySequence::SelectPreviousPage;
    if (!page) pageAt_ = -1;
    Command command = k.command;
    const bool selection = !field_.SelectionEmpty();
    const long caret = field_.CaretPosition(), anchor = field_.AnchorPosition();
    const long lineHeight = field_.LineHeight();
    switch (k.key) {
      case QKeySequence::Undo:
        field_.Undo();
        stickyX_ = -1;
        return true;
      case QKeySequence::Redo:
        field_.Redo();
        stickyX_ = -1;
        return true;
      case QKeySequence::Paste:
        field_.Paste();
        stickyX_ = -1;
        return true;
      case QKeySequence::Delete:
        field_.DeleteForward();
        stickyX_ = -1;
        return true;
      case QKeySequence::SelectAll:
        field_.SelectAll();
        stickyX_ = -1;
        return true;
      case QKeySequence::MoveToNextPage:
      case QKeySequence::MoveToPreviousPage:
      case QKeySequence::SelectNextPage:
      case QKeySequence::SelectPreviousPage:
        movePage(k.key == QKeySequence::MoveToNextPage || k.key == QKeySequence::SelectNextPage,
                 k.key == QKeySequence::SelectNextPage || k.key == QKeySequence::SelectPreviousPage);
        return true;
      case QKeySequence::MoveToNextChar:
      case QKeySequence::MoveToPreviousChar:
        // A selection collapses to its end as before; the caret alone moves by a whole
        // letter with its marks.
        if (selection) break;
        [[fallthrough]];
      case QKeySequence::SelectNextChar:
      case QKeySequence::SelectPreviousChar: {
        const bool forward = k.key == QKeySequence::MoveToNextChar || k.key == QKeySequence::SelectNextChar;
        const bool extend = k.key == QKeySequence::SelectNextChar || k.key == QKeySequence::SelectPreviousChar;
        const long to = field_.LetterBoundary(caret, forward);
        field_.Select(extend ? anchor : to, to);
        field_.ScrollToCaret();
        field_.KeepCaretColumn();
        stickyX_ = -1;
        return true;
      }
      case QKeySequence::DeleteEndOfWord:
      case QKeySequence::DeleteStartOfWord:
      case QKeySequence::DeleteEndOfLine:
        if (selection) command = Command::Clear;  // a selection goes first, as in Qt's fields
        field_.RunStep(command);
        stickyX_ = -1;
        return true;
      case QKeySequence::Cut:
      case QKeySequence::InsertParagraphSeparator:
      case QKeySequence::InsertLineSeparator:
        field_.RunStep(command);
        stickyX_ = -1;
        return true;
      case QKeySequence::SelectPreviousLine:
      case QKeySequence::SelectNextLine: {
        // On the first or last line shown, Qt's fields select to the start or the end.
        const long y = field_.YOf(caret);
        const long top = field_.YOf(0);
        const long bottom = field_.YOf(field_.Length());
        if (k.key == QKeySequence::SelectPreviousLine && y - top < lineHeight) command = Command::DocumentStartExtend;
        if (k.key == QKeySequence::SelectNextLine && bottom - y < lineHeight) command = Command::DocumentEndExtend;
        break;
      }
      default: break;
    }
    const bool vertical =
        isVertical(k.key) && command != Command::DocumentStartExtend && command != Command::DocumentEndExtend;
    // Going up and down keeps to the place in the line where it began, through
    // shorter lines, as in Qt's fields; the widget's own memory of it is not kept.
    if (vertical && (stickyX_ < 0 || caret != stickyAt_)) stickyX_ = field_.ExactX(caret);
    field_.Run(command);
    if (vertical) {
      const long moved = field_.CaretPosition();
      const long y = field_.YOf(moved) + lineHeight / 2;
      const long place = field_.PositionAtX(stickyX_, y);
      if (place >= 0 && place != moved) {
        const bool extending = k.key == QKeySequence::SelectNextLine || k.key == QKeySequence::SelectPreviousLine;
        field_.Select(extending ? anchor : place, place);
        field_.ScrollToCaret();
      }
      stickyAt_ = field_.CaretPosition();
    } else {
      stickyX_ = -1;
    }
    return true;
  }
  stickyX_ = -1;
  pageAt_ = -1;
  return false;
}

void MemoKeys::movePage(bool down, bool extend) {
  // As Qt's field, which shows its first line 4 pixels down (its document's margin)
  // and the others from the top: PageDown makes the first line not shown whole the
  // top one, PageUp goes back as many lines as the field's height holds, and the caret
  // keeps the height on the screen where a run of page keys began (at least a line
  // further, at the column where going up and down began); with the last line in view
  // already PageDown goes to the last line, at the top PageUp to the first.
  const long caret = field_.CaretPosition(), anchor = field_.AnchorPosition();
  const long lh = std::max(1l, field_.LineHeight());
  const long height = field_.ShownHeight();
  const long total = field_.Rows();
  const auto offsetTop = [](long first) { return first == 0 ? static_cast<long>(kTextMargin) : 0l; };  // Qt's
  const auto floorDiv = [](long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  if (stickyX_ < 0 || caret != stickyAt_) stickyX_ = field_.ExactX(caret);
  const long first = field_.FirstShownRow();
  const long row = floorDiv(field_.YOf(caret), lh);
  const long line = first + row;  // the caret's line as shown
  if (caret != pageAt_) pageY_ = offsetTop(first) + row * lh;
  long newFirst = first, target = line;
  if (down) {
    const long whole = std::max(1l, (height - offsetTop(first)) / lh);
    if (first + whole >= total) {
      target = total - 1;
    } else {
      // No further than Qt's field scrolls: the lines that fit below its margin.
      newFirst = std::min(first + whole, std::max(0l, total - (height - kTextMargin - 1) / lh));
      const long rise = pageY_ - offsetTop(newFirst);
      target = std::min(total - 1, std::max(line + 1, newFirst + (rise + lh - 1) / lh));
    }
  } else if (first == 0) {
    target = 0;
  } else {
    newFirst = std::max(0l, first - std::max(1l, height / lh));
    target = std::max(0l, std::min(line - 1, newFirst + floorDiv(pageY_ - offsetTop(newFirst), lh)));
  }
  field_.ShowFromRow(newFirst);
  const long shownFirst = field_.FirstShownRow();
  long place = field_.PositionAtX(stickyX_, (target - shownFirst) * lh + lh / 2);
  if (place < 0) place = caret;
  field_.Select(extend ? anchor : place, place);
  field_.ScrollToCaret();
  stickyAt_ = pageAt_ = field_.CaretPosition();
}

}  // namespace vcl
