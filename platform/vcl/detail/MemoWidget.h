// The editing widget behind TMemo, inside the layer only: a Scintilla view set up as a
// plain multi-line text field. It keeps half a million lines in a few megabytes and
// fills, selects, deletes and undoes them in milliseconds, where Qt's own text field
// builds a block and a layout per line.
//
// Set up as a plain field: no line numbers or folding, the text 4 pixels from the
// frame at the sides and above the first line; long lines wrapped on
// screen (visible lines first, the rest while the program is idle), wrapping switched
// on only once some line may be too wide for the field, and only in a text of at most
// kMostLinesWrapped lines (a longer one scrolls sideways instead); the window's font
// and palette; Tab and Shift+Tab move the keyboard focus; only the keys of the
// platform's own text fields (Qt's standard key bindings), none of the editor commands
// Scintilla adds; our context menu in the language Qt was given; mouse selections
// always plain (never a column selection). Undo takes back the steps Qt's plain-text
// field takes back (see the undo steps below). The caret moves, and Delete deletes, by
// whole letters with their marks (Qt's grapheme boundaries); a double click selects
// by Qt's word boundaries. Screen readers get our interface
// (MemoAccessible), which counts UTF-16 offsets quickly, in place of Scintilla's,
// which counts them from the start of the text on every change. The keys are
// MemoKeys's, which acts on the widget through its named functions; this file is the
// only one that sends the widget Scintilla's messages.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QBasicTimer>
#include <QClipboard>
#include <QRect>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/vcl/detail/MemoKeys.h"
#include "platform/vcl/detail/MemoWidth.h"
#include "platform/vcl/detail/WrapOrScroll.h"

class QAccessibleEvent;
class QMenu;

namespace vcl {

class TMemo;

// How long, in milliseconds, selecting with the mouse waits before scrolling the next
// line into view while the pointer is this many pixels past the field's edge: Qt's
// field's rule, the sooner the farther.
constexpr int AutoScrollInterval(int beyond) {
  const int d = beyond < 7 ? 7 : beyond;
  return 4900 / (d * d);
}

class MemoWidget : public QsciScintillaBase, private MemoKeys::Field {
 public:
  // The most lines a text may have and still wrap (WrapOrScroll.h).
  static constexpr long kMostLinesWrapped = vcl::kMostLinesWrapped;

  explicit MemoWidget(QWidget* parent);
  // The control whose widget this is: it owns this widget and deletes it with itself.
  TMemo* Facade() const { return facade_; }
  void Adopt(TMemo* facade) { facade_ = facade; }

  // The whole text, UTF-8 with LF line breaks, valid until the next change.
  std::string_view Utf8() const;
  // Replaces the text at once: not a step that undo takes back, and the undo history
  // starts afresh. The caret goes to the start. `widest` is Widths()'s measure of it.
  void ReplaceAll(std::string_view utf8, double widest);
  LineWidths& Widths();
  // The font set up in the editing widget (its styles, the line spacing, the table of
  // letter widths), where it waits: a field in a hidden window gets it when shown, when
  // its widths are asked for, or when the program is idle, whichever comes first, so
  // that a program's start does not make every hidden field's font.
  void EnsureFont();
  QString Range(long start, long end) const;               // the text between two byte positions
  std::string_view Utf8Range(long start, long end) const;  // the same as UTF-8, valid until the next change
  long TextLength() const;
  // The first and the last whole lines that no change has touched since the last
  // ReplaceAll: [0, head) and [tail, TextLength()) hold the bytes that were put in then at
  // its start and at its end, each a run of whole lines there as well (a text that is
  // unmodified, undo back to it included, is all head). head <= tail.
  void UnchangedLines(long& head, long& tail) const;

  // UTF-16 offsets, as Qt counts characters, against byte positions in Utf8().
  qsizetype OffsetOf(long position) const;
  long PositionOf(qsizetype offset) const;
  qsizetype Utf16Length() const;

  long CaretPosition() const override;
  long AnchorPosition() const override;
  bool SelectionEmpty() const override;
  long SelectionStart() const;
  long SelectionEnd() const;
  void Select(long anchor, long caret) override;
  void SelectAll() override;  // the caret at the end, as in Qt's fields
  void Deselect();            // the caret stays, nothing selected
  void GoTo(long position);   // the caret there, nothing selected, scrolled into view
  bool Modified() const;      // since the last ReplaceAll, undo back to it counting as unchanged
  long LineCount() const;     // as the widget counts: one more than the line breaks
  long LineOf(long position) const;
  long LineStart(long line) const;
  long PositionAfter(long position) const;   // the next character's position
  long PositionBefore(long position) const;  // the previous one's
  // Where a place is drawn in the viewport, and how high its line is; the place
  // nearest a point of the viewport, -1 where the point is off the text.
  long XOf(long position) const override;
  long YOf(long position) const override;
  long TextHeight(long line) const;
  long PositionNear(long x, long y) const;
  long PositionAt(long x, long y) const override;  // the place nearest a point, anywhere
  double ExactX(long position) const override;
  long PositionAtX(double x, long y) const override;
  long LineEnd(long line) const;             // where the line's break is (or the text's end)
  bool SpaceBefore(long position) const;     // the character before a place is a space (any kind)
  void ScrollToRange(long start, long end);  // as much of it as fits, the start first
  // Replaces the text between two byte positions, in an undo step of its own.
  void Replace(long start, long end, const QByteArray& utf8);

  // Finishes with the last change once it is complete (before the next change, before
  // painting, before answering a screen reader): wraps lines if the change made one
  // too wide, and tells a listening screen reader of an insertion.
  void SettleChange();
  bool Wrapping() const { return wrapping_; }
  bool ScrollsSideways() const { return sideways_; }

  // Whether a screen reader listens, and so is told of changes and caret moves, and
  // how it is told: Qt's, which tests replace to hear what a screen reader would.
  static bool (*ScreenReaderListening)();
  static void (*TellScreenReader)(QAccessibleEvent* event);

  // What selecting with the mouse past the field's edge does each time its timer runs
  // out (AutoScrollInterval), with the pointer there (in the viewport's pixels).
  void ScrollTowardsPointer(QPoint at);

  // The same menu a mouse click opens; the caller owns it.
  QMenu* CreateContextMenu();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

 private:
  void applyFont();  // now when the field is shown, else when EnsureFont is called
  void applyFontNow();
  QRect caretRect() const;  // where Qt's field draws its caret, in the viewport
  QRect caretRectAt(long place) const;
  void showDropAt(long place);  // where a dragged text would go (-1: nowhere)
  long dropAt_ = -1;
  QRect dropCaret_;
  void showCaret();  // the caret drawn now, and blinking again from now on
  void repaintCaret();
  void timerEvent(QTimerEvent* event) override;
  QBasicTimer caretBlink_;
  QBasicTimer autoScroll_;
  bool pressedOnSelection_ = false;  // the left button, at the last press
  void selectTo(QPoint at);          // the caret under the pointer, the anchor where it is
  bool caretOn_ = false;
  QRect caretShown_;      // where the caret was last drawn
  long shownFirst_ = 0;   // the first line shown then
  long shownAcross_ = 0;  // and how far scrolled sideways
  bool painting_ = false;
  struct ExactPlace {  // ExactX's last answer, and what it was for
    long position = -1;
    long rowStart = -1;
    long left = 0;
    unsigned long changes = 0;
    QString font;
    double x = 0;
  };
  mutable ExactPlace exactPlace_;
  void applyColours();
  double textWidth() const;
  void setWrapping(bool on);
  // Rows broken where Qt's field breaks them, by styling the lines (MemoRows.h) from
  // `first` to `last`, or every line once the room for them has changed; `fresh`: the
  // lines are all in the first style as yet.
  void fitRows(long first, long last, bool fresh);
  void clearRows();  // every line in the first style again
  double rowWidth() const;
  struct Hung {  // a run of spaces hanging past a row's end, shown at the next row's start
    long start = -1, end = -1;
  };
  Hung hung(long position) const;                 // the run a place is in (start -1: none)
  long outOfHung(long position, long y) const;    // the widget's answer for a point at height y, as Qt's field's
  long widgetX(long position) const;              // where the widget draws a place, a hanging one where Qt's field does
  void refitRows();                               // every line's rows again, if the room for them changed
  void lineEnd(bool extend);                      // End as Qt's field goes there
  static constexpr long kMostRowWidth = 1 << 20;  // right of any row: a point there finds the row's end
  void useDocument(bool styled);                  // a new, empty document, with style bytes or without
  bool styled_ = false;
  double rowsWidth_ = -1;    // the room the lines' styles were made for (-1: none, or in another font)
  bool rowsStyled_ = false;  // some line may have a style other than the first
  void styleRows(long first, long last, bool fresh);  // fitRows's work, at rowsWidth_
  void fitMoreRows();                                 // the next piece of a long text's lines
  static constexpr long kRowsAtOnce = 1000;           // about 6 ms of long lines
  struct RowsToDo {
    long next = 0, last = -1;
    bool fresh = false;
  } rows_;
  QBasicTimer rowsTimer_;
  void wrapIfWider(double width);
  void fitLines(long lines);  // wrapping or sideways scrolling, for a text of that many lines
  void fitTopMargin();
  long graphemeBoundary(long position, bool forward) const;
  long placeNear(QPoint at) const;              // where Qt's field puts the caret for a point: the nearest place
  long outOfMarks(long position, int x) const;  // the nearer end of the letter around it
  void snapToLetter(QPoint at);                 // caret and anchor out of a letter's marks, after a click or drag
  long pressedAt_ = -1;                         // where the widget put the caret at the last click
  long pressedSnap_ = -1;                       // and where it went instead

  // Undo steps as in Qt's plain-text field: typing goes on one step while each letter
  // lands where the last one ended (after a paste too, unless it ended in a line
  // break); Backspace and Delete go on one step while each takes what touches the gap
  // the last one left; a line break typed or deleted, a selection deleted or typed
  // over, a paste, a cut, a word or line deleted start a step of their own. A step
  // is an undo group of the widget, kept open while it may go on and closed before
  // anything else happens to the text (undo, redo, a new text).
  enum class StepKind { None, Typing, Removing };
  void endStep();    // closes the open step, if any
  void beginStep();  // closes the open step and opens a new one
  void typeStep(const std::function<void()>& type);
  void singleStep(unsigned command);  // a command that is a step of its own
  void paste(QClipboard::Mode mode);
  void pasteStep(QClipboard::Mode mode);
  void backspaceStep();
  void deleteStep();
  // Where the last redo changed the text, for typing to go on with the redone step.
  struct Redone {
    long edits = 0;         // none: typing does not go on with it
    long from = 0, to = 0;  // the span the edits changed, in the text after them
    long grown = 0;         // bytes inserted less bytes deleted
    bool lastInserted = false;
    long lastEnd = -1;          // where the last edit ended
    unsigned long changes = 0;  // the changes counted just after the redo
    void Add(long at, long length, bool inserted);
  };
  bool reopenRedone();  // the redone step made open again, if typing goes on with it
  Redone redone_;
  bool recordingRedo_ = false;
  unsigned long changes_ = 0;  // the changes made to the text, counted
  long caretAfterUndo_ = -1;   // where the last undo asked the caret to go (-1: where the widget put it)
  StepKind stepKind_ = StepKind::None;
  long stepAt_ = -1;  // where the open step goes on
  bool stepOpen_ = false;
  void onModified(int position, int type, int length);
  void onUpdateUi(int updated);

  // What the keys act on (MemoKeys::Field).
  long Length() const override;
  void ScrollToCaret() override;
  void KeepCaretColumn() override;
  long LetterBoundary(long position, bool forward) const override { return graphemeBoundary(position, forward); }
  long LineHeight() const override { return TextHeight(0); }
  long ShownHeight() const override;
  long Rows() const override;
  long FirstShownRow() const override;
  void ShowFromRow(long row) override;
  void Run(MemoKeys::Command command) override;
  void RunStep(MemoKeys::Command command) override;
  void Undo() override;
  void Redo() override;
  void Paste() override { pasteStep(QClipboard::Clipboard); }
  void Backspace() override { backspaceStep(); }
  void DeleteForward() override { deleteStep(); }
  void TypeKey(QKeyEvent* event) override;
  void TypeText(const QString& text) override;

  MemoKeys keys_{*this};
  TMemo* facade_ = nullptr;
  std::unique_ptr<LineWidths> widths_;
  bool fontPending_ = false;
  double widest_ = 0;      // no line is wider than this (lines deleted may have been)
  int lifted_ = 0;         // how much lower the baseline is than the widget puts it
  int raised_ = 0;         // how much lower in its lines the text sits than the widget puts it
  bool wrapping_ = false;  // as the widget starts
  bool sideways_ = false;
  struct Change {
    long at = -1;  // none
    long length = 0;
    bool inserted = false;
    bool fitted = false;  // needs no measuring
  } pending_;
  // Where the first change since ReplaceAll began, and how many bytes at the end no
  // change has reached: kept up from the notices before each change.
  long changedFrom_ = kUnchanged;
  long unchangedAtEnd_ = kUnchanged;
  static constexpr long kUnchanged = std::numeric_limits<long>::max();
  qsizetype caretOffset_ = -1;
  bool hadSelection_ = false;
};

}  // namespace vcl
