// The word field's keys on their own: what MemoKeys asks of a field, here a field of
// fixed-width letters (10 pixels a letter, 10 a line) that does what the widget's
// commands do, so that the column kept going up and down, the page keys' arithmetic
// and the choice of what a key does can be checked line by line and pixel by pixel.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <string>
#include <vector>

#include "platform/vcl/detail/MemoKeys.h"
#include "tests/vcl/VclTesting.h"

namespace {

using Command = vcl::MemoKeys::Command;

// The lines given at construction never change: caret moves and scrolling are carried out on them,
// while edits, undo and the clipboard are only written down in steps and done. A position counts
// letters from the start of the text, with one more for each line break.
class GridField final : public vcl::MemoKeys::Field {
 public:
  static constexpr long kLetter = 10, kLine = 10;

  // At least one line is needed, since Length and the clamps count back from the last one. Widths
  // are counted in bytes, so the texts here keep to ASCII, one byte a letter.
  GridField(std::vector<std::string> lines, long shownHeight) : lines_(std::move(lines)), shownHeight_(shownHeight) {}

  long At(long line, long column) const { return start(line) + column; }
  long LineOfCaret() const { return lineOf(caret_); }
  long ColumnOfCaret() const { return caret_ - start(lineOf(caret_)); }

  long CaretPosition() const override { return caret_; }
  long AnchorPosition() const override { return anchor_; }
  bool SelectionEmpty() const override { return caret_ == anchor_; }
  // The last line has no break after it, so the end of the text is that line's end: three lines of
  // 10 letters give 30 + 2 breaks = 32.
  long Length() const override { return At(static_cast<long>(lines_.size()) - 1, width(lines_.size() - 1)); }
  // Either end may come first: an upward selection has its caret before its anchor. Nothing is
  // clamped here, so a position out of range would show up in the expectations.
  void Select(long anchor, long caret) override {
    anchor_ = anchor;
    caret_ = caret;
  }
  // Scrolls no further than needed, counting only rows shown whole. With 55 pixels that is 5 rows:
  // from the top, a caret on row 6 makes row 2 the first, so rows 2 to 6 are shown.
  void ScrollToCaret() override {
    const long row = lineOf(caret_), whole = shownHeight_ / kLine;
    if (row < first_) first_ = row;
    if (row >= first_ + whole) first_ = row - whole + 1;
  }
  // Nothing to do, as this field remembers no column: its line commands start from the caret's
  // present one.
  void KeepCaretColumn() override {}
  // Each position is a letter boundary here, a line break being one step like a letter; at either
  // end of the text the step stays put.
  long LetterBoundary(long position, bool forward) const override {
    return std::clamp(position + (forward ? 1 : -1), 0l, Length());
  }
  long XOf(long position) const override { return (position - start(lineOf(position))) * kLetter; }
  // Measured from the first shown row, so a row scrolled off the top has a negative y.
  long YOf(long position) const override { return (lineOf(position) - first_) * kLine; }
  // A place outside the text goes to the nearest line and column. Across, it rounds to the nearer
  // gap between letters: x 74 gives column 7, x 75 gives column 8.
  long PositionAt(long x, long y) const override {
    const long line = std::clamp(first_ + y / kLine, 0l, static_cast<long>(lines_.size()) - 1);
    return At(line, std::clamp((x + kLetter / 2) / kLetter, 0l, width(line)));
  }
  double ExactX(long position) const override { return static_cast<double>(XOf(position)); }
  long PositionAtX(double x, long y) const override { return PositionAt(std::lround(x), y); }
  long LineHeight() const override { return kLine; }
  long ShownHeight() const override { return shownHeight_; }
  long Rows() const override { return static_cast<long>(lines_.size()); }
  long FirstShownRow() const override { return first_; }
  // Taken as given, without a clamp, so keeping the row within the text is left to the caller, and
  // a row out of range would be seen in FirstShownRow.
  void ShowFromRow(long row) override { first_ = row; }
  void Run(Command command) override {
    switch (command) {
      case Command::LineDown:
      case Command::LineUp:
      case Command::LineDownExtend:
      case Command::LineUpExtend: {  // the same column, or the line's end
        const bool down = command == Command::LineDown || command == Command::LineDownExtend;
        // The column is read from the caret before it moves, and is lost on a shorter line: from
        // column 8 down to "ab" it becomes 2, and another step down would stay at 2. Keeping the 8
        // is therefore up to MemoKeys.
        const long line = std::clamp(lineOf(caret_) + (down ? 1 : -1), 0l, static_cast<long>(lines_.size()) - 1);
        caret_ = At(line, std::min(ColumnOfCaret(), width(line)));
        // The extending commands leave the anchor behind, which is what makes the selection grow.
        if (command == Command::LineDown || command == Command::LineUp) anchor_ = caret_;
        break;
      }
      // Without a selection both ends are equal and nothing moves, so a step by one letter cannot
      // come from this command.
      case Command::CharRight:  // with a selection: it collapses to an end
        anchor_ = caret_ = std::max(anchor_, caret_);
        break;
      case Command::CharLeft: anchor_ = caret_ = std::min(anchor_, caret_); break;
      case Command::DocumentStartExtend: caret_ = 0; break;
      case Command::DocumentEndExtend: caret_ = Length(); break;
      default: break;
    }
    // Noted for every command, also those the switch passes over, so that a test can check the
    // exact sequence.
    ran.push_back(command);
  }
  // Kept apart from ran: a command given as a step is only noted, and neither the caret nor the
  // text changes.
  void RunStep(Command command) override { steps.push_back(command); }
  void Undo() override { done.push_back("undo"); }
  void Redo() override { done.push_back("redo"); }
  void Paste() override { done.push_back("paste"); }
  void SelectAll() override { done.push_back("select all"); }
  void Backspace() override { done.push_back("backspace"); }
  void DeleteForward() override { done.push_back("delete"); }
  // The prefixes "key " and "text " tell which of the two ways a letter came, as the event itself
  // or as a plain string.
  void TypeKey(QKeyEvent* event) override { done.push_back("key " + event->text().toStdString()); }
  void TypeText(const QString& text) override { done.push_back("text " + text.toStdString()); }

  std::vector<Command> ran, steps;
  std::vector<std::string> done;

 private:
  long width(size_t line) const { return static_cast<long>(lines_[line].size()); }
  long start(long line) const {
    long p = 0;
    for (long l = 0; l < line; ++l) p += width(static_cast<size_t>(l)) + 1;
    return p;
  }
  long lineOf(long position) const {
    long line = 0;
    while (line + 1 < static_cast<long>(lines_.size()) && start(line + 1) <= position) ++line;
    return line;
  }
  std::vector<std::string> lines_;
  long shownHeight_;
  long first_ = 0, caret_ = 0, anchor_ = 0;
};

// QKeyEvent::matches asks the platform's key bindings, which need the application.
class MemoKeysTest : public vcltest::VclTest {
 protected:
  // Presses a key; whether the field took it.
  static bool press(vcl::MemoKeys& keys, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString()) {
    // A QKeyEvent starts out accepted, so a false result means that Press ignored it explicitly.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    keys.Press(&event);
    return event.isAccepted();
  }
};

TEST_F(MemoKeysTest, UpAndDownKeepToTheColumnWhereTheyBeganThroughShorterLines) {
  // The lines start at positions 0, 11, 14, 25 and 29. The height of 200 shows 20 rows, so no
  // scrolling comes into it.
  GridField field({"abcdefghij", "ab", "abcdefghij", "abc", "abcdefghij"}, 200);
  vcl::MemoKeys keys(field);
  field.Select(field.At(0, 8), field.At(0, 8));
  press(keys, Qt::Key_Down);
  EXPECT_EQ(field.CaretPosition(), field.At(1, 2)) << "the short line's end";
  EXPECT_FALSE(press(keys, Qt::Key_Shift, Qt::ShiftModifier)) << "a modifier alone goes on to the window";
  press(keys, Qt::Key_Down);
  EXPECT_EQ(field.CaretPosition(), field.At(2, 8)) << "back at the column, the Shift in between forgotten";
  // These two presses go through "abc", where the caret can only stand at column 3, and must come
  // out at column 8 again.
  press(keys, Qt::Key_Down, Qt::ShiftModifier);
  press(keys, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(field.CaretPosition(), field.At(4, 8)) << "selecting keeps the column too";
  EXPECT_EQ(field.AnchorPosition(), field.At(2, 8));
  press(keys, Qt::Key_Right);  // the selection collapses to its end
  press(keys, Qt::Key_Left);
  press(keys, Qt::Key_Up);
  press(keys, Qt::Key_Up);
  EXPECT_EQ(field.CaretPosition(), field.At(2, 7)) << "a move sideways starts a new column";
}

TEST_F(MemoKeysTest, SelectingUpFromTheFirstLineOrDownFromTheLastSelectsToTheEnd) {
  GridField field({"abcdefghij", "abcdefghij", "abcdefghij"}, 200);
  vcl::MemoKeys keys(field);
  field.Select(field.At(0, 5), field.At(0, 5));
  press(keys, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(field.CaretPosition(), 0);
  EXPECT_EQ(field.AnchorPosition(), field.At(0, 5));
  field.Select(field.At(2, 5), field.At(2, 5));
  press(keys, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(field.CaretPosition(), field.Length());
  EXPECT_EQ(field.AnchorPosition(), field.At(2, 5));
  // A plain LineUpExtend or LineDownExtend would be clamped to the same line and leave the caret
  // at column 5, so the choice of command matters, not only where the caret ends.
  EXPECT_EQ(field.ran, (std::vector<Command>{Command::DocumentStartExtend, Command::DocumentEndExtend}));
}

TEST_F(MemoKeysTest, PageKeysScrollByWholeLinesAndKeepTheCaretsColumn) {
  // 55 pixels: the first line 4 pixels down, then five lines whole and a part of the sixth.
  std::vector<std::string> lines(30, "abcdefghij");
  GridField field(lines, 55);
  vcl::MemoKeys keys(field);
  field.Select(field.At(0, 7), field.At(0, 7));
  // Rows 0 to 4 are whole at the start and row 5 is cut off, so a page moves the view by five
  // rows.
  press(keys, Qt::Key_PageDown);
  EXPECT_EQ(field.FirstShownRow(), 5) << "the line not shown whole is the top one";
  EXPECT_EQ(field.CaretPosition(), field.At(6, 7)) << "a line further, at the same column";
  // More presses than the 30 lines need, so the last ones also check that the caret stays put at
  // the end.
  for (int i = 0; i < 10; ++i) press(keys, Qt::Key_PageDown);
  EXPECT_EQ(field.CaretPosition(), field.At(29, 7)) << "the last line in view: PageDown goes to it";
  press(keys, Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(field.AnchorPosition(), field.At(29, 7)) << "Shift+PageUp selects from where the caret was";
  EXPECT_LT(field.LineOfCaret(), 29);
  EXPECT_EQ(field.ColumnOfCaret(), 7);
  for (int i = 0; i < 10; ++i) press(keys, Qt::Key_PageUp);
  EXPECT_EQ(field.FirstShownRow(), 0);
  EXPECT_EQ(field.CaretPosition(), field.At(0, 7)) << "at the top PageUp goes to the first line";
}

TEST_F(MemoKeysTest, EachKeyDoesWhatItDoesInAPlainTextField) {
  struct Row {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Whether the row starts with "bc d" selected, or with only a caret after the "a".
    bool selection;
    // Whether the event stays accepted; one that is not taken must also leave both lists empty.
    bool taken;
    std::vector<Command> steps;
    std::vector<std::string> done;
  };
  const Row rows[] = {
      // clang-format off
      {"Ctrl+Delete deletes a word", Qt::Key_Delete, Qt::ControlModifier, {}, false, true, {Command::DeleteWordRight}, {}},
      {"Ctrl+Delete deletes a selection first", Qt::Key_Delete, Qt::ControlModifier, {}, true, true, {Command::Clear}, {}},
      {"Ctrl+Backspace deletes a selection first", Qt::Key_Backspace, Qt::ControlModifier, {}, true, true, {Command::Clear}, {}},
      {"Return is a step of its own", Qt::Key_Return, Qt::NoModifier, {}, false, true, {Command::NewLine}, {}},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, {}, false, true, {}, {"delete"}},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}, false, true, {}, {"backspace"}},
      {"Shift+Backspace is Backspace", Qt::Key_Backspace, Qt::ShiftModifier, {}, false, true, {}, {"backspace"}},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}, false, true, {}, {"paste"}},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {}, false, true, {}, {"undo"}},
      {"a letter", Qt::Key_A, Qt::NoModifier, "a", false, true, {}, {"key a"}},
      {"a letter with Shift", Qt::Key_A, Qt::ShiftModifier, "A", false, true, {}, {"key A"}},
      {"a letter beyond 16 bits", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"), false, true,
       {}, {"text \xF0\x9F\x98\x80"}},
      {"a private-use letter", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xE000)), false, true, {},
       {"text \xEE\x80\x80"}},
      {"Ctrl and a letter no field binds", Qt::Key_Q, Qt::ControlModifier, "\x11", false, false, {}, {}},
      {"Ctrl+Shift and a letter", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, "Q", false, false, {}, {}},
      {"F5", Qt::Key_F5, Qt::NoModifier, {}, false, false, {}, {}},
      // clang-format on
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new field and new keys for each row, so that no column, selection or note carries over
    // from the row before.
    GridField field({"abc def", "ghi"}, 200);
    vcl::MemoKeys keys(field);
    field.Select(field.At(0, 1), field.At(0, r.selection ? 5 : 1));
    EXPECT_EQ(press(keys, r.key, r.modifiers, r.text), r.taken);
    EXPECT_EQ(field.steps, r.steps);
    EXPECT_EQ(field.done, r.done);
  }
}

}  // namespace
