// The keys of the word field, inside the layer only: what each key of the platform's
// plain text fields does to the field (Qt's standard key bindings), and what the
// keys remember between presses (the column going up and down keeps to, the height a
// run of page keys keeps). The field's widget hands every key press here; MemoKeys
// acts on it through MemoKeys::Field, in byte positions of the text, and sends the
// widget no message of its own, so it can be driven by a field made for a test.
#pragma once

class QKeyEvent;
class QString;

namespace vcl {

// As far from the frame as the text of Qt's own fields: the margin of their document,
// above the first line while it is the top one.
inline constexpr int kTextMargin = 4;

class MemoKeys {
 public:
  // What a key may run on the field (one of Scintilla's commands, in the widget).
  enum class Command {
    // clang-format off
    Undo, Redo, Cut, Copy, Paste, SelectAll,
    CharRight, CharLeft, CharRightExtend, CharLeftExtend,
    WordRight, WordLeft, WordRightExtend, WordLeftExtend,
    LineDown, LineUp, LineDownExtend, LineUpExtend,
    HomeDisplay, LineEndDisplay, HomeDisplayExtend, LineEndDisplayExtend,
    Home, LineEnd, HomeExtend, LineEndExtend,
    DocumentStart, DocumentEnd, DocumentStartExtend, DocumentEndExtend,
    PageDown, PageUp, PageDownExtend, PageUpExtend,
    Clear, DeleteWordRight, DeleteWordLeft, DeleteLineRight, NewLine,
    // clang-format on
  };

  // The field as the keys see it: its caret and selection, where its text is drawn,
  // and the edits it makes in the undo steps of Qt's plain-text field.
  class Field {
   public:
    virtual long CaretPosition() const = 0;
    virtual long AnchorPosition() const = 0;
    virtual bool SelectionEmpty() const = 0;
    virtual long Length() const = 0;  // in bytes
    virtual void Select(long anchor, long caret) = 0;
    virtual void ScrollToCaret() = 0;
    virtual void KeepCaretColumn() = 0;  // the widget's own column for up and down: the caret's
    // The next or previous letter boundary (a letter with its marks is one letter).
    virtual long LetterBoundary(long position, bool forward) const = 0;

    // Where a place is drawn, in the field's pixels; the place nearest a point (-1: none).
    virtual long XOf(long position) const = 0;
    virtual long YOf(long position) const = 0;
    virtual long PositionAt(long x, long y) const = 0;
    // The same to the fraction of a pixel, as Qt's field keeps the column of up and
    // down: where a place's letter begins, and the place nearest such a column in the
    // line shown at a height.
    virtual double ExactX(long position) const = 0;
    virtual long PositionAtX(double x, long y) const = 0;
    virtual long LineHeight() const = 0;
    virtual long ShownHeight() const = 0;  // of the text's area, without a sideways scroll bar
    virtual long Rows() const = 0;         // the lines as shown, wrapped ones counted by their rows
    virtual long FirstShownRow() const = 0;
    virtual void ShowFromRow(long row) = 0;  // scrolled there if need be, the margin above fitted

    virtual void Run(Command command) = 0;      // a move, or Copy
    virtual void RunStep(Command command) = 0;  // an edit in an undo step of its own
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Paste() = 0;
    virtual void SelectAll() = 0;
    virtual void Backspace() = 0;
    virtual void DeleteForward() = 0;
    virtual void TypeKey(QKeyEvent* event) = 0;      // the key's own text, as the widget types it
    virtual void TypeText(const QString& text) = 0;  // text the widget would not type itself

   protected:
    ~Field() = default;
  };

  explicit MemoKeys(Field& field) : field_(field) {}

  // Does what the key does in a plain text field, and accepts the event; a key that
  // does nothing there is ignored, to go on to the window.
  void Press(QKeyEvent* event);
  // A click ends a run of page keys and of up and down; so does a caret put somewhere
  // else by the program, or a new text.
  void Forget() {
    pageAt_ = -1;
    stickyX_ = -1;
  }

 private:
  bool runStandardKey(QKeyEvent* event);
  void movePage(bool down, bool extend);

  Field& field_;
  double stickyX_ = -1;  // where in the line up and down keep to, from stickyAt_
  long stickyAt_ = -1;
  long pageY_ = 0;    // the caret's height on the screen where a run of page keys began
  long pageAt_ = -1;  // where the last page key left the caret
};

}  // namespace vcl
