// The multi-line text field behaves as the platform's plain text field does: the same
// keys do the same (and the editor commands of its widget do nothing), Tab moves the
// focus, undo, the clipboard, the context menu in the language Qt was given, plain
// mouse selections, the window's font and colours, every character drawn inside the
// field, and what a screen reader is told and can ask. Qt's own plain-text field
// serves as the reference wherever it can.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/detail/MemoWidget.h"
#include "platform/vcl/detail/PlainAccessibleText.h"
#include <Qsci/qsciscintillabase.h>
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name().toStdString(); }

namespace {

struct Press {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

QString fieldText(QWidget* w) {
  // Composed, as UnicodeText gives it.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
    return plain->toPlainText().normalized(QString::NormalizationForm_C);
  return vcl::UnicodeText(*static_cast<vcl::MemoWidget*>(w)->Facade());
}

// Where the selection starts and how long it is (the caret alone: length 0).
std::pair<int, int> selectionOf(QWidget* w) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    const QTextCursor c = plain->textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
  }
  const vcl::TMemo* m = static_cast<vcl::MemoWidget*>(w)->Facade();
  return {m->SelStart(), m->SelLength()};
}

QAccessibleTextInterface* textOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->textInterface() : nullptr;
}

class MemoTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(660, 240);
    before_ = new QLineEdit(QtWidget(form_.get()));
    before_->setGeometry(8, 8, 100, 21);
    memo_ = new vcl::TMemo(form_.get(), 8, 36, 300, 200);
    plain_ = new QPlainTextEdit(QtWidget(form_.get()));
    plain_->setGeometry(320, 36, 300, 200);
    plain_->setTabChangesFocus(true);
    after_ = new QPushButton(QStringLiteral("OK"), QtWidget(form_.get()));
    after_->setGeometry(630, 8, 24, 21);
    ASSERT_TRUE(ShowAndWait(form_.get()));
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    form_.reset();
    VclTest::TearDown();
  }
  QWidget* field() const { return QtWidget(memo_); }

  std::unique_ptr<vcl::TForm> form_;
  QLineEdit* before_ = nullptr;
  vcl::TMemo* memo_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QPushButton* after_ = nullptr;
};

}  // namespace

TEST_F(MemoTest, KeysDoWhatTheyDoInQtsPlainTextField) {
  // Lines that start alike, so that up and down find the same place in both fields
  // (they round a place between letters to the nearest letter a little differently).
  static const char* const kKeysText = "alpha beta\nalpha beta gamma\neps";
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
  struct Case {
    const char* name;
    std::vector<Press> keys;
  } cases[] = {
      // clang-format off
      {"a letter", {{Qt::Key_X}}},
      {"Backspace", {{Qt::Key_Backspace}}},
      {"Shift+Backspace", {{Qt::Key_Backspace, shift}}},
      {"Delete", {{Qt::Key_Delete}}},
      {"Ctrl+Backspace", {{Qt::Key_Backspace, ctrl}}},
      {"Ctrl+Delete", {{Qt::Key_Delete, ctrl}}},
      {"Return", {{Qt::Key_Return}}},
      {"Shift+Return", {{Qt::Key_Return, shift}}},
      {"Enter", {{Qt::Key_Enter, Qt::KeypadModifier}}},
      {"Left, Right", {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Right}}},
      {"Ctrl+Left", {{Qt::Key_Left, ctrl}}},
      {"Ctrl+Right", {{Qt::Key_Right, ctrl}}},
      {"Ctrl+Right twice", {{Qt::Key_Right, ctrl}, {Qt::Key_Right, ctrl}}},
      {"Home", {{Qt::Key_Home}}},
      {"End", {{Qt::Key_End}}},
      {"Ctrl+Home", {{Qt::Key_Home, ctrl}}},
      {"Ctrl+End", {{Qt::Key_End, ctrl}}},
      {"Down, Up", {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}}},
      {"Shift+Right", {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}}},
      {"Ctrl+Shift+Left", {{Qt::Key_Left, ctrl | shift}}},
      {"Shift+End", {{Qt::Key_End, shift}}},
      {"Ctrl+Shift+End", {{Qt::Key_End, ctrl | shift}}},
      {"Shift+Up on the first line", {{Qt::Key_Up, shift}}},
      {"Shift+Down on the last line", {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down, shift}}},
      {"Ctrl+A", {{Qt::Key_A, ctrl}}},
      {"Ctrl+A, a letter", {{Qt::Key_A, ctrl}, {Qt::Key_Y}}},
      {"a selection, Ctrl+Backspace", {{Qt::Key_Right, shift}, {Qt::Key_Backspace, ctrl}}},
      {"typing, Ctrl+Z", {{Qt::Key_X}, {Qt::Key_Y}, {Qt::Key_Z}, {Qt::Key_Z, ctrl}}},
      {"typing, Ctrl+Z, Ctrl+Shift+Z", {{Qt::Key_X}, {Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrl | shift}}},
      {"typing, Ctrl+Z, Ctrl+Y", {{Qt::Key_X}, {Qt::Key_Z, ctrl}, {Qt::Key_Y, ctrl}}},
      {"copy and paste", {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_C, ctrl}, {Qt::Key_End}, {Qt::Key_V, ctrl}}},
      {"cut", {{Qt::Key_Left, ctrl | shift}, {Qt::Key_X, ctrl}}},
      {"Shift+Delete cuts, Shift+Insert pastes",
       {{Qt::Key_Left, shift}, {Qt::Key_Delete, shift}, {Qt::Key_End, ctrl}, {Qt::Key_Insert, shift}}},
      {"Ctrl+Insert copies", {{Qt::Key_Right, shift}, {Qt::Key_Insert, ctrl}, {Qt::Key_Home}, {Qt::Key_V, ctrl}}},
      // The editor commands the widget has and a plain field lacks.
      {"Ctrl+D (duplicate)", {{Qt::Key_D, ctrl}}},
      {"Ctrl+L (cut the line)", {{Qt::Key_L, ctrl}}},
      {"Ctrl+Shift+L (delete the line)", {{Qt::Key_L, ctrl | shift}}},
      {"Ctrl+T (swap lines)", {{Qt::Key_T, ctrl}}},
      {"Ctrl+Shift+T (copy the line)", {{Qt::Key_T, ctrl | shift}}},
      {"Ctrl+U (lower case)", {{Qt::Key_Right, shift}, {Qt::Key_U, ctrl}}},
      {"Ctrl+Shift+U (upper case)", {{Qt::Key_Right, shift}, {Qt::Key_U, ctrl | shift}}},
      {"Alt+Backspace (undo)", {{Qt::Key_X}, {Qt::Key_Backspace, alt}}},
      {"Ctrl+Shift+Backspace", {{Qt::Key_Backspace, ctrl | shift}}},
      {"Ctrl+Shift+Delete", {{Qt::Key_Delete, ctrl | shift}}},
      {"Insert, a letter (no overtyping)", {{Qt::Key_Insert}, {Qt::Key_X}}},
      {"Ctrl+[ and Ctrl+]", {{Qt::Key_BracketRight, ctrl}, {Qt::Key_BracketLeft, ctrl}}},
      {"Ctrl+/ and Ctrl+\\", {{Qt::Key_Slash, ctrl}, {Qt::Key_Backslash, ctrl}}},
      {"Alt+Shift+Down (column selection)", {{Qt::Key_Down, alt | shift}, {Qt::Key_X}}},
      {"Ctrl+Return", {{Qt::Key_Return, ctrl}}},
      {"Escape", {{Qt::Key_Escape}}},
      // clang-format on
  };
  for (const Case& c : cases) {
    std::vector<std::pair<QString, std::pair<int, int>>> results;
    for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
      QGuiApplication::clipboard()->clear();
      if (w == plain_) {
        plain_->setPlainText(U(kKeysText));
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(8);
        plain_->setTextCursor(cursor);
      } else {
        memo_->SetText(kKeysText);
        memo_->SetSelStart(8);
      }
      for (const Press& p : c.keys) QTest::keyClick(w, p.key, p.modifiers);
      results.push_back({fieldText(w), selectionOf(w)});
    }
    EXPECT_EQ(results[1].first, results[0].first) << c.name;
    EXPECT_EQ(results[1].second, results[0].second) << c.name << " (selection start, length)";
  }
}

namespace {

// What a row of the tables below does to a field: keys, typing, a paste.
using Action = std::function<void(QWidget*)>;

Action Keys(std::vector<Press> keys) {
  return [keys](QWidget* w) {
    for (const Press& p : keys) QTest::keyClick(w, p.key, p.modifiers);
  };
}
Action Typed(const char* utf8) {
  return [utf8](QWidget* w) { testsupport::TypeIntoWidget(w, QString::fromUtf8(utf8)); };
}
Action Pasted(QString text) {
  return [text](QWidget* w) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  };
}
Action Undo(int times = 1) { return Keys(std::vector<Press>(times, Press{Qt::Key_Z, Qt::ControlModifier})); }
Action Redo() { return Keys({{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}); }
// A letter composed from a dead key (or given by an input method), as the window
// system hands it over: an input method's event with the letter as its committed text.
Action Composed(const char* utf8) {
  return [utf8](QWidget* w) {
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8));
    QApplication::sendEvent(w, &event);
  };
}

struct FieldRow {
  const char* name;
  QString text;
  int caret;
  std::vector<Action> actions;
};

// Runs a row on Qt's field and on ours, from the same text and caret; after each action
// the texts and the selections must agree. `where` names the row's setting in a failure.
void runOnBoth(const FieldRow& r, QPlainTextEdit* plain, vcl::TMemo* memo, const std::string& where = "") {
  std::vector<std::vector<std::pair<QString, std::pair<int, int>>>> results;
  for (QWidget* w : {static_cast<QWidget*>(plain), QtWidget(memo)}) {
    if (w == plain) {
      plain->setPlainText(r.text);
      QTextCursor cursor = plain->textCursor();
      cursor.setPosition(r.caret);
      plain->setTextCursor(cursor);
    } else {
      memo->SetText(r.text.toStdString());
      memo->SetSelStart(r.caret);
    }
    w->setFocus();
    w->repaint();
    results.emplace_back();
    for (const Action& a : r.actions) {
      a(w);
      results.back().push_back({fieldText(w), selectionOf(w)});
    }
  }
  for (size_t i = 0; i < r.actions.size(); ++i) {
    EXPECT_EQ(results[1][i].first, results[0][i].first) << r.name << where << ", after action " << i + 1;
    EXPECT_EQ(results[1][i].second, results[0][i].second)
        << r.name << where << ", after action " << i + 1 << " (selection start, length)";
  }
}

}  // namespace

// Rows of the same kind as the table above, each on its own text: undo steps, letters
// with marks, Ctrl+A, the page keys, a pasted NUL. Both fields get the same events;
// after each action the texts and the selections must agree.
TEST_F(MemoTest, StepsLettersAndPagesAsInQtsPlainTextField) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
  QString lines;
  for (int i = 1; i <= 60; ++i) lines += U("řádek ") + QString::number(i) + u'\n';
  const QString marks = U("ac\u030Cd e\u0301\u0323f 😀g");  // c with a háček, e with two marks
  const QString czech =
      U("žluťoučký kůň\nďábelské ódy\npříliš\nčervená řepa\nměsíc a hvězdy\nšťovík\n"
        "úterý ráno\nlžička cukru\nňadra\nkřídlo ptáka\nvýtah\nhřebík v botě\nčtvrtek\n"
        "jízdní řád\nťuhýk\nzámeček\nůvoz");
  const FieldRow rows[] = {
      // clang-format off
      // Undo: what one Ctrl+Z takes back, and the next.
      {"five words on lines, undone one by one", U(""), 0,
       {Typed("kun\nkrava\novce\nkoza\nprase\n"), Undo(), Undo(), Undo(), Undo(), Undo()}},
      {"words with spaces on one line", U(""), 0, {Typed("dobrý den, pane"), Undo()}},
      {"typing, a letter undone, typing again", U(""), 0, {Typed("ab"), Undo(), Typed("cd"), Undo()}},
      {"Backspace over a line break", U("ab\ncd"), 4,
       {Keys({{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}}), Undo(), Undo(), Undo()}},
      {"Delete over a line break", U("ab\ncd"), 1,
       {Keys({{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Delete}}), Undo(), Undo(), Undo()}},
      {"Backspaces in a row", U("kůň a pes"), 9, {Keys(std::vector<Press>(6, Press{Qt::Key_Backspace})), Undo()}},
      {"Backspace then Delete at the same gap", U("abcdef"), 3, {Keys({{Qt::Key_Backspace}, {Qt::Key_Delete}}), Undo()}},
      {"typing then Backspace then typing", U(""), 0,
       {Typed("abc"), Keys({{Qt::Key_Backspace}}), Typed("d"), Undo(), Undo(), Undo()}},
      {"typing after the caret went away", U("xy"), 2,
       {Typed("abc"), Keys({{Qt::Key_Left}}), Typed("d"), Undo(), Undo()}},
      {"typing after the caret came back", U("xy"), 2,
       {Typed("abc"), Keys({{Qt::Key_Left}, {Qt::Key_Right}}), Typed("d"), Undo()}},
      {"paste, typing, pastes", U(""), 0,
       {Typed("ab"), Pasted(U("pp")), Typed("cd"), Pasted(U("qq")), Pasted(U("rr")), Undo(), Undo(), Undo(), Undo()}},
      {"typing after a pasted line break", U(""), 0, {Pasted(U("a\n")), Typed("b"), Undo(), Undo()}},
      {"typing over a selection", U("abc def"), 0,
       {Keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}}), Typed("xy"), Undo()}},
      {"Ctrl+Backspace twice", U("abc def ghi"), 11,
       {Keys({{Qt::Key_Backspace, ctrl}, {Qt::Key_Backspace, ctrl}}), Undo(), Undo()}},
      {"cut, then typing", U("abc def"), 0,
       {Keys({{Qt::Key_Right, shift}, {Qt::Key_X, ctrl}}), Typed("z"), Undo(), Undo()}},
      {"undo, typing", U(""), 0, {Typed("a\nb"), Undo(), Typed("c"), Undo(), Undo()}},
      {"typing after a redo", U(""), 0, {Typed("ab"), Undo(), Redo(), Typed("cd"), Undo(), Redo(), Undo()}},
      {"typing after a redo, elsewhere", U("xy"), 2,
       {Typed("ab"), Undo(), Redo(), Keys({{Qt::Key_Home}}), Typed("c"), Undo(), Undo()}},
      {"typing after a redone line break", U(""), 0, {Typed("a\n"), Undo(), Redo(), Typed("b"), Undo(), Undo()}},
      {"typing after a redone typing over a selection", U("abc"), 0,
       {Keys({{Qt::Key_Right, shift}}), Typed("xy"), Undo(), Redo(), Typed("z"), Undo(), Redo()}},
      {"typing after a redone paste", U(""), 0, {Pasted(U("pes")), Undo(), Redo(), Typed("x"), Undo()}},
      // A letter composed from a dead key starts a step; letters typed after it go on.
      {"a dead-key letter in a word", U(""), 0, {Typed("ko"), Composed("ť"), Typed("átko"), Undo(), Undo()}},
      {"dead-key letters in a row", U(""), 0,
       {Typed("a"), Composed("ď"), Composed("Ó"), Typed("b"), Undo(), Undo(), Undo()}},
      {"a dead-key letter after a space", U(""), 0, {Typed("pan "), Composed("ň"), Typed("a"), Undo(), Undo()}},
      // Letters with marks move and go whole; Backspace takes the last mark first.
      {"Right over letters with marks", marks, 0, {Keys(std::vector<Press>(8, Press{Qt::Key_Right}))}},
      {"Left over letters with marks", marks, 12, {Keys(std::vector<Press>(7, Press{Qt::Key_Left}))}},
      {"Shift+Right over a letter with a mark", marks, 1, {Keys({{Qt::Key_Right, shift}})}},
      {"Shift+Left over a letter with two marks", marks, 8, {Keys({{Qt::Key_Left, shift}, {Qt::Key_Left, shift}})}},
      {"Delete a letter with a mark", marks, 1, {Keys({{Qt::Key_Delete}})}},
      {"Delete letters with marks, undone", marks, 4, {Keys({{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Delete}}), Undo()}},
      {"Backspace after a letter with a mark", marks, 3, {Keys({{Qt::Key_Backspace}})}},
      {"Down and Up onto letters with marks", U("abcd\nac\u030Cd\nabcd"), 2,
       {Keys({{Qt::Key_Down}}), Keys({{Qt::Key_Down}}), Keys({{Qt::Key_Up}}), Keys({{Qt::Key_Up, Qt::ShiftModifier}})}},
      // Down and Up keep to the place in the line where they began, as Qt's field
      // measures it: to the fraction of a pixel.
      {"Down through a Czech list, from the third letter", czech, 2, std::vector<Action>(16, Keys({{Qt::Key_Down}}))},
      {"Down through a Czech list, from the fifth letter", czech, 4, std::vector<Action>(16, Keys({{Qt::Key_Down}}))},
      {"Down through a Czech list, from the eighth letter", czech, 7, std::vector<Action>(16, Keys({{Qt::Key_Down}}))},
      {"Down through a Czech list, from the eleventh letter", czech, 10, std::vector<Action>(16, Keys({{Qt::Key_Down}}))},
      {"Up through a Czech list, from the end", czech, static_cast<int>(czech.size()), std::vector<Action>(16, Keys({{Qt::Key_Up}}))},
      // Ctrl+A puts the caret at the end.
      {"Ctrl+A, Shift+Left", U("pes\nkočka\nmyš"), 2, {Keys({{Qt::Key_A, ctrl}, {Qt::Key_Left, shift}})}},
      {"Ctrl+A, Up", U("pes\nkočka\nmyš"), 2, {Keys({{Qt::Key_A, ctrl}, {Qt::Key_Up}})}},
      {"Ctrl+A, Right", U("pes\nkočka\nmyš"), 2, {Keys({{Qt::Key_A, ctrl}, {Qt::Key_Right}})}},
      // The page keys move as far as Qt's field does.
      {"PageDown", lines, 3, {Keys({{Qt::Key_PageDown}})}},
      {"PageDown twice", lines, 3, {Keys({{Qt::Key_PageDown}, {Qt::Key_PageDown}})}},
      {"Shift+PageDown", lines, 3, {Keys({{Qt::Key_PageDown, shift}})}},
      {"PageDown twice, PageUp", lines, 3, {Keys({{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageUp}})}},
      {"PageDown to the end", lines, 3, {Keys(std::vector<Press>(6, Press{Qt::Key_PageDown}))}},
      {"PageDown three times, PageUp four times", lines, 3,
       {Keys({{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}}), Keys({{Qt::Key_PageUp}}),
        Keys({{Qt::Key_PageUp}}), Keys({{Qt::Key_PageUp}}), Keys({{Qt::Key_PageUp}})}},
      {"Ctrl+End, PageUp four times, PageDown", lines, 3,
       {Keys({{Qt::Key_End, ctrl}}), Keys({{Qt::Key_PageUp}}), Keys({{Qt::Key_PageUp}}), Keys({{Qt::Key_PageUp}}),
        Keys({{Qt::Key_PageUp}}), Keys({{Qt::Key_PageDown}})}},
      {"PageDown twice, Up, PageUp, PageDown four times", lines, 3,
       {Keys({{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_Up}}), Keys({{Qt::Key_PageUp}}),
        Keys({{Qt::Key_PageDown}}), Keys({{Qt::Key_PageDown}}), Keys({{Qt::Key_PageDown}}), Keys({{Qt::Key_PageDown}})}},
      {"PageDown three times, Shift+PageUp twice", lines, 3,
       {Keys({{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageUp, shift}, {Qt::Key_PageUp, shift}})}},
      // A pasted NUL and what follows it stay.
      {"a paste with a NUL", U("x"), 1, {Pasted(QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc"))}},
      // clang-format on
  };
  for (const FieldRow& r : rows) runOnBoth(r, plain_, memo_);
}

TEST_F(MemoTest, TabAndShiftTabMoveTheFocus) {
  memo_->SetText("a\r\nb");
  memo_->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return memo_->Focused(); }));
  QTest::keyClick(field(), Qt::Key_Tab);
  EXPECT_EQ(QtWidget(form_.get())->focusWidget(), plain_);
  memo_->SetFocus();
  QTest::keyClick(field(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QtWidget(form_.get())->focusWidget(), before_);
  EXPECT_EQ(memo_->Text(), "a\r\nb") << "no tab typed";
}

TEST_F(MemoTest, FillingIsNoStepThatUndoTakesBack) {
  memo_->SetText("pes\r\nkočka\r\n");
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), "pes\r\nkočka\r\n");
  QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
  testsupport::TypeIntoWidget(field(), U("kůň"));
  memo_->SetText("nový\r\n");
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), "nový\r\n") << "the history starts afresh";
  memo_->Clear();
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), "");
}

TEST_F(MemoTest, AThousandLinesDeletedAndBroughtBackExactly) {
  String text;
  for (int i = 0; i < 1000; ++i) text += "slovo " + std::to_string(i) + " žá\u00A0k\r\n";
  memo_->SetText(text);
  EXPECT_EQ(memo_->LineCount(), 1000);
  QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(static_cast<vcl::MemoWidget*>(field())->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0)
      << "the view stays at the top, as in Qt's field, the caret at the end";
  QTest::keyClick(field(), Qt::Key_Delete);
  EXPECT_EQ(memo_->Text(), "");
  EXPECT_EQ(memo_->LineCount(), 0);
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), text);
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo_->Text(), "");
}

TEST_F(MemoTest, TextIsWhatTheFieldHoldsComposed) {
  struct Row {
    const char* name;
    String filled;
    std::function<void(QWidget*)> then;
    String text;
  } rows[] = {
      {"as filled", "pes\r\nkočka\r\n", [](QWidget*) {}, "pes\r\nkočka\r\n"},
      {"a letter typed", "pes\r\n", [](QWidget* w) { QTest::keyClick(w, Qt::Key_X); }, "xpes\r\n"},
      {"a letter typed and undone", "pes\r\n",
       [](QWidget* w) {
         QTest::keyClick(w, Qt::Key_X);
         QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
       },
       "pes\r\n"},
      {"a lone CR filled in, a break in the field", "a\rb\r\nc", [](QWidget*) {}, "a\r\nb\r\nc"},
      {"a letter of another script typed", "pes\r\n", [](QWidget* w) { testsupport::TypeIntoWidget(w, U("Ж")); },
       "Жpes\r\n"},
      {"a decomposed letter pasted", "pes\r\n",
       [](QWidget* w) {
         QGuiApplication::clipboard()->setText(U("n\u0303"));
         QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
       },
       "ñpes\r\n"},
  };
  for (const Row& r : rows) {
    memo_->SetText(r.filled);
    r.then(field());
    EXPECT_EQ(memo_->Text(), r.text) << r.name;
    EXPECT_EQ(vcl::UnicodeText(*memo_), QString::fromStdString(r.text).replace("\r\n", "\n")) << r.name;
  }
}

// What a save writes from the file's bytes: the lines before the first change and
// after the last, which must be the filled text's own whole lines, and the rest as it
// stands. Each row checks that the three parts make the field's text, that the ends are
// the filled text's, and how many lines they keep (so that a letter costs one line).
TEST_F(MemoTest, TheLinesUnchangedSinceTheFillAreTheFilledTextsOwn) {
  String filled;
  for (int i = 0; i < 10; ++i) filled += "řádek " + std::to_string(i) + "\n";
  const auto down = [](int n) { return std::vector<Press>(n, Press{Qt::Key_Down}); };
  const auto join = [](std::vector<Press> a, const std::vector<Press>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Press home{Qt::Key_Home, Qt::ControlModifier}, end{Qt::Key_End, Qt::ControlModifier};
  const Press undo{Qt::Key_Z, Qt::ControlModifier};
  QString pasted;
  for (int i = 0; i < 50; ++i) pasted += QStringLiteral("vloženo %1\n").arg(i);
  struct Row {
    const char* name;
    std::vector<Action> actions;
    size_t head, tail;  // lines kept at each end
  } rows[] = {
      {"unchanged", {}, 10, 0},
      {"a letter in the fifth line", {Keys(join({home}, down(4))), Typed("x")}, 4, 5},
      {"a letter at the start", {Keys({home}), Typed("x")}, 0, 9},
      {"a letter after the last word", {Keys(join(join({home}, down(9)), {{Qt::Key_End}})), Typed("x")}, 9, 0},
      {"a word without a break after the last line", {Keys({end}), Typed("x")}, 10, 0},
      {"a line broken in two",
       {Keys(join(join({home}, down(4)), {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Return}}))},
       4,
       5},
      {"two lines joined by Delete", {Keys(join(join({home}, down(4)), {{Qt::Key_End}, {Qt::Key_Delete}}))}, 4, 4},
      {"two lines joined by Backspace", {Keys(join(join({home}, down(5)), {{Qt::Key_Backspace}}))}, 4, 4},
      {"lines removed at the start",
       {Keys({home,
              {Qt::Key_Down, Qt::ShiftModifier},
              {Qt::Key_Down, Qt::ShiftModifier},
              {Qt::Key_Down, Qt::ShiftModifier},
              {Qt::Key_Delete}})},
       0,
       6},  // the line after the change counts as changed: the break before it went
      {"lines removed at the end",
       {Keys({end,
              {Qt::Key_Up, Qt::ShiftModifier},
              {Qt::Key_Up, Qt::ShiftModifier},
              {Qt::Key_Up, Qt::ShiftModifier},
              {Qt::Key_Delete}})},
       7,
       0},
      {"lines added at the start", {Keys({home}), Typed("nový\ndruhý\n")}, 0, 9},
      {"lines added at the end", {Keys({end}), Typed("nový\ndruhý\n")}, 10, 0},
      {"two letters far apart", {Keys(join({home}, down(2))), Typed("x"), Keys(down(5)), Typed("y")}, 2, 2},
      {"a letter undone: back to the start", {Keys(join({home}, down(4))), Typed("xy"), Keys({undo})}, 10, 0},
      {"a letter undone, then another",
       {Keys(join({home}, down(2))), Typed("x"), Keys({undo}), Keys(down(5)), Typed("y")},
       2,
       2},
      {"many lines pasted", {Keys(join({home}, down(5))), Pasted(pasted)}, 5, 4},
      {"everything replaced", {Keys({{Qt::Key_A, Qt::ControlModifier}}), Typed("x")}, 0, 0},
  };
  for (const Row& r : rows) {
    memo_->SetText(filled);
    for (const Action& a : r.actions) a(field());
    vcl::TMemo::Edited e;
    ASSERT_TRUE(memo_->EditedSinceFill(e)) << r.name;
    EXPECT_EQ(String(e.Head) + e.Middle + String(e.Tail), memo_->TextLf()) << r.name;
    EXPECT_EQ(String(e.Head), filled.substr(0, e.Head.size())) << r.name;
    ASSERT_LE(e.Tail.size(), filled.size() - e.Head.size()) << r.name;
    const size_t tailStart = filled.size() - e.Tail.size();
    EXPECT_EQ(String(e.Tail), filled.substr(tailStart)) << r.name;
    EXPECT_TRUE(e.Head.empty() || e.Head.back() == '\n') << r.name;
    EXPECT_TRUE(tailStart == 0 || filled[tailStart - 1] == '\n')
        << r.name << ": the tail starts a line of the filled text";
    EXPECT_EQ(std::count(e.Head.begin(), e.Head.end(), '\n'), static_cast<long>(r.head)) << r.name;
    EXPECT_EQ(std::count(e.Tail.begin(), e.Tail.end(), '\n'), static_cast<long>(r.tail)) << r.name;
  }
  const unsigned long fills = memo_->Fills();
  memo_->SetText("nový text\n");
  EXPECT_EQ(memo_->Fills(), fills + 1) << "a fill of its own";
  memo_->SetText("a\u0301\n");
  vcl::TMemo::Edited e;
  EXPECT_FALSE(memo_->EditedSinceFill(e)) << "a fill not in composed form is not kept";
}

TEST_F(MemoTest, PastedLineBreaksOfAnyKindBreakLines) {
  struct Row {
    const char* name;
    QString pasted;
  } rows[] = {
      {"CR LF", U("a\r\nb\r\n")},
      {"LF", U("a\nb\n")},
      {"a lone CR", U("a\rb\r")},
  };
  for (const Row& r : rows) {
    memo_->Clear();
    QGuiApplication::clipboard()->setText(r.pasted);
    QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo_->Text(), "a\r\nb\r\n") << r.name;
    EXPECT_EQ(vcl::UnicodeText(*memo_), U("a\nb\n")) << r.name;
  }
}

TEST(MemoAutoScroll, WaitsLessTheFartherThePointerIsPastTheEdge) {
  // Qt's field's rule: 4900 ms over the square of the distance, from 7 pixels on.
  struct Row {
    int beyond, ms;
  } rows[] = {{0, 100}, {3, 100}, {7, 100}, {10, 49}, {20, 12}, {50, 1}, {70, 1}, {71, 0}, {100, 0}};
  for (const Row& r : rows) EXPECT_EQ(vcl::AutoScrollInterval(r.beyond), r.ms) << r.beyond << " px past the edge";
}

TEST_F(MemoTest, SelectingPastTheEdgeReachesThePointerAndScrollsALineEachTime) {
  QString lines;
  for (int i = 1; i <= 600; ++i) lines += U("řádek ") + QString::number(i) + u'\n';
  std::vector<std::pair<int, int>> selections;
  const QPoint press(20, 10);
  const auto below = [](QWidget* view) { return QPoint(30, view->height() + 100); };
  for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
    if (w == plain_)
      plain_->setPlainText(lines);
    else
      memo_->SetText(lines.toStdString());
    QWidget* view = static_cast<QAbstractScrollArea*>(w)->viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(view, QPoint(30, view->height() / 2));
    QTest::mouseMove(view, below(view));
    selections.push_back(selectionOf(w));
  }
  // Both fields select to the place under the pointer, off the shown lines.
  EXPECT_EQ(selections[1], selections[0]);
  // Each time the timer runs out: a line further, the selection to the pointer again.
  auto* m = static_cast<vcl::MemoWidget*>(field());
  QWidget* view = m->viewport();
  const long first = m->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  for (int i = 1; i <= 10; ++i) {
    m->ScrollTowardsPointer(below(view));
    EXPECT_EQ(m->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), first + i);
    const QPoint at = below(view);
    EXPECT_EQ(m->CaretPosition(), m->PositionAt(at.x(), at.y())) << "after " << i;
  }
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, below(view));
  QTest::mouseRelease(plain_->viewport(), Qt::LeftButton, Qt::NoModifier, below(plain_->viewport()));
}

TEST_F(MemoTest, CopiedTextIsTheSelection) {
  memo_->SetText("kůň\r\nžába ?");
  QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(U("😀"));
  QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), U("kůň\nžába ?😀"));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasText());
}

TEST_F(MemoTest, ANulIsCopiedAndCutAsQtsFieldCopiesIt) {
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b c");
  for (const Press& key : {Press{Qt::Key_C, Qt::ControlModifier}, Press{Qt::Key_X, Qt::ControlModifier}}) {
    std::vector<QString> copied;
    for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
      w->setFocus();
      QGuiApplication::clipboard()->setText(nul);
      QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(w, Qt::Key_Delete);
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(w, Qt::Key_Home);
      for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
      QTest::keyClick(w, key.key, key.modifiers);
      copied.push_back(QGuiApplication::clipboard()->text());
    }
    EXPECT_EQ(copied[1], copied[0]) << (key.key == Qt::Key_C ? "Ctrl+C" : "Ctrl+X");
    EXPECT_EQ(copied[1], nul.left(3));
  }
}

// ---- context menu ----

namespace {

// The texts of a menu's actions, by object name; the shortcut after a tab left out.
std::map<QString, std::pair<QString, bool>> actionsOf(QMenu* menu) {
  std::map<QString, std::pair<QString, bool>> texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts[a->objectName()] = {a->text().section(u'\t', 0, 0), a->isEnabled()};
  return texts;
}

}  // namespace

TEST_F(MemoTest, TheContextMenuIsQtsOwnInTheLanguageQtWasGiven) {
  QTranslator czech;
  if (!czech.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    GTEST_SKIP() << "qtbase_cs.qm is not installed (Debian package qt6-translations-l10n)";
  struct Step {
    const char* name;
    bool translated;
  } steps[] = {{"untranslated", false}, {"with Qt's Czech translation", true}};
  for (const Step& s : steps) {
    if (s.translated) QCoreApplication::installTranslator(&czech);
    for (bool selection : {false, true}) {
      plain_->setPlainText(U("pes"));
      memo_->SetText("pes");
      if (selection) {
        plain_->selectAll();
        memo_->SelectAll();
      }
      std::unique_ptr<QMenu> reference(plain_->createStandardContextMenu());
      std::unique_ptr<QMenu> ours(static_cast<vcl::MemoWidget*>(field())->CreateContextMenu());
      EXPECT_EQ(actionsOf(ours.get()), actionsOf(reference.get())) << s.name << (selection ? ", a selection" : "");
    }
  }
  std::unique_ptr<QMenu> menu(static_cast<vcl::MemoWidget*>(field())->CreateContextMenu());
  const auto texts = actionsOf(menu.get());
  EXPECT_EQ(texts.at("select-all").first, U("Vybrat vše"));
  EXPECT_EQ(texts.at("edit-paste").first, U("&Vložit"));
  QCoreApplication::removeTranslator(&czech);
}

TEST_F(MemoTest, TheContextMenuActs) {
  memo_->SetText("pes\r\nkočka");
  auto run = [&](const char* action) {
    std::unique_ptr<QMenu> menu(static_cast<vcl::MemoWidget*>(field())->CreateContextMenu());
    QAction* a = menu->findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  };
  run("select-all");
  EXPECT_EQ(memo_->SelLength(), 9);
  EXPECT_EQ(textOf(field())->cursorPosition(), 9) << "the caret at the end, as after Ctrl+A";
  run("edit-copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), U("pes\nkočka"));
  run("edit-delete");
  EXPECT_EQ(memo_->Text(), "");
  run("edit-undo");
  EXPECT_EQ(memo_->Text(), "pes\r\nkočka");
  run("edit-paste");
  EXPECT_EQ(memo_->Text(), "pes\r\nkočkapes\r\nkočka");
}

// ---- mouse ----

TEST_F(MemoTest, MouseSelectionsArePlainWhateverKeyIsHeld) {
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  QWidget* viewport = static_cast<vcl::MemoWidget*>(field())->viewport();
  auto local = [&](int offset) { return viewport->mapFromGlobal(text->characterRect(offset).center()); };
  struct Result {
    std::pair<int, int> selection;
    QString typedOver;  // the text after a letter typed over the selection
  };
  std::vector<Result> results;
  for (Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                     Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    memo_->SetText("alpha beta\r\ngamma delta\r\nepsilon");
    field()->repaint();
    QTest::mousePress(viewport, Qt::LeftButton, held, local(2));
    QTest::mouseMove(viewport, local(20));
    QTest::mouseRelease(viewport, Qt::LeftButton, held, local(20));
    const std::pair<int, int> selection{memo_->SelStart(), memo_->SelLength()};
    QTest::keyClick(field(), Qt::Key_X);
    results.push_back({selection, vcl::UnicodeText(*memo_)});
  }
  EXPECT_EQ(results[0].selection, (std::pair<int, int>{2, 18}));
  EXPECT_EQ(results[0].typedOver, U("alxta\nepsilon"));
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(results[i].selection, results[0].selection) << (i == 1 ? "with Alt" : "with Ctrl");
    EXPECT_EQ(results[i].typedOver, results[0].typedOver) << (i == 1 ? "with Alt: no column selection" : "with Ctrl");
  }
}

// A double click selects what Qt's field selects: the word under the place nearest the
// click, never the space or hyphen after it, at either half of every letter.
TEST_F(MemoTest, ADoubleClickSelectsTheWordQtsFieldSelects) {
  const QString line = U("žluťoučký kůň-úpěl ďábelské ódy");
  const QString text = line + U("\nx");
  plain_->setPlainText(text);
  memo_->SetText(text.toStdString());
  field()->repaint();
  plain_->repaint();
  for (int i = 0; i < line.size(); ++i) {
    for (double part : {0.25, 0.75}) {
      std::vector<std::pair<int, int>> selections;
      for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
        QWidget* viewport = static_cast<QAbstractScrollArea*>(w)->viewport();
        QAccessibleTextInterface* t = textOf(w);
        ASSERT_NE(t, nullptr);
        const QRect r = t->characterRect(i);
        const QPoint at =
            viewport->mapFromGlobal(QPoint(r.left() + static_cast<int>(r.width() * part), r.center().y()));
        // A click on the other line first, so that the double click is no triple one.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          viewport->mapFromGlobal(t->characterRect(static_cast<int>(text.size()) - 1).center()));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        selections.push_back(selectionOf(w));
      }
      EXPECT_EQ(selections[1], selections[0]) << "letter " << i << " (" << line.mid(i, 1).toStdString() << "), at "
                                              << part << " of its width (selection start, length)";
    }
  }

  // A single click on a letter with its marks puts the caret before or after the whole
  // of it, as in Qt's field.
  const QString marks = U("ac\u030Cd e\u0301\u0323f");
  plain_->setPlainText(marks);
  memo_->Clear();
  QGuiApplication::clipboard()->setText(marks);
  QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
  field()->repaint();
  QWidget* ours = static_cast<vcl::MemoWidget*>(field())->viewport();
  // The c with its háček at both halves, the e with two marks at its left half (at its
  // right half Qt's field puts the caret after the f that follows, a slip of its own).
  for (const auto& [i, part] : {std::pair{1, 0.25}, std::pair{1, 0.75}, std::pair{5, 0.25}}) {
    {
      // The same place across in both (the letter as the field lays it out), on the line.
      const QRect letter = textOf(field())->characterRect(i);
      const int x = ours->mapFromGlobal(letter.topLeft()).x() + static_cast<int>(letter.width() * part);
      std::vector<std::pair<int, int>> carets;
      for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
        QWidget* viewport = static_cast<QAbstractScrollArea*>(w)->viewport();
        const int y = viewport->mapFromGlobal(textOf(w)->characterRect(0).center()).y();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        carets.push_back(selectionOf(w));
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);  // no double click next
      }
      EXPECT_EQ(carets[1], carets[0]) << "a click at " << part << " of letter " << i;
    }
  }
}

// ---- looks ----

TEST_F(MemoTest, TheFieldUsesTheWindowsFontAndColours) {
  memo_->SetText("mmmmmmmmmm");
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return text->characterRect(10).x() > text->characterRect(0).x(); }));
  const int drawn = text->characterRect(10).x() - text->characterRect(0).x();
  EXPECT_NEAR(drawn, QFontMetrics(field()->font()).horizontalAdvance(U("mmmmmmmmmm")), 2);

  QPalette dark = QtWidget(form_.get())->palette();
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  QtWidget(form_.get())->setPalette(dark);
  const QImage shown = field()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 20), QColor(30, 30, 30)) << "the background";
  int light = 0;
  for (int x = 0; x < shown.width(); ++x)
    for (int y = 0; y < 20; ++y) light += shown.pixelColor(x, y).lightness() > 150;
  EXPECT_GT(light, 20) << "light letters on the dark ground";
}

namespace {

// Pixels of an image, inside a rectangle, darker than `lightness` (ink on a light ground,
// the thin marks' lighter edges too with a higher bound).
int darkPixels(const QImage& image, const QRect& inside, int lightness = 128) {
  int n = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) n += image.pixelColor(x, y).lightness() < lightness;
  return n;
}

// The colour most pixels of the rectangle have.
QColor commonestColour(const QImage& image, const QRect& inside) {
  std::map<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
  return QColor(
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

}  // namespace

// The marks over capitals on the first line are drawn: the field leaves room above it,
// as Qt's field does. The same capitals without their marks draw fewer dark pixels;
// with the marks cut off, the two would draw alike. The first line's ink starts where
// it starts in Qt's field, a pixel or so below the frame.
namespace {

// The pixels darker than the ground in the top rows of a widget as it draws itself:
// the columns that hold at least `tall` of them, and the rows they span.
struct DarkPixels {
  std::vector<int> columns;
  int top = -1, bottom = -1, left = -1;
};
DarkPixels darkPixelsOf(QWidget* w, int tall) {
  const QImage image = w->grab().toImage();
  DarkPixels dark;
  std::vector<int> count(static_cast<size_t>(image.width()));
  for (int y = 2; y < std::min(48, image.height()); ++y)
    for (int x = 2; x < image.width() - 20; ++x)
      if (image.pixelColor(x, y).lightness() < 120) {
        ++count[static_cast<size_t>(x)];
        if (dark.top < 0) dark.top = y;
        dark.bottom = y;
        if (dark.left < 0 || x < dark.left) dark.left = x;
      }
  for (size_t x = 0; x < count.size(); ++x)
    if (count[x] >= tall) dark.columns.push_back(static_cast<int>(x));
  return dark;
}

}  // namespace

TEST_F(MemoTest, TheCaretAndTheLettersStandWhereQtsFieldDrawsThem) {
  // The caret at its exact column, rounded, as high as the font's letters; the letters
  // on the baseline of Qt's field. Both fields draw in the same font, so their pixels
  // must agree. The caret does not blink here.
  const int flash = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  const QString spaces = U("x                    x");
  for (int caret = 1; caret <= 20; ++caret) {
    std::vector<DarkPixels> seen;
    for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
      if (w == plain_) {
        plain_->setPlainText(spaces);
        QTextCursor c = plain_->textCursor();
        c.setPosition(caret);
        plain_->setTextCursor(c);
      } else {
        memo_->SetText(spaces.toStdString());
        memo_->SetSelStart(caret);
      }
      w->setFocus();
      ASSERT_TRUE(WaitUntil([&] { return w->hasFocus(); }));
      seen.push_back(darkPixelsOf(w, 6));
    }
    EXPECT_EQ(seen[1].columns, seen[0].columns) << "the caret's column, at " << caret;
    EXPECT_EQ(std::make_pair(seen[1].top, seen[1].bottom), std::make_pair(seen[0].top, seen[0].bottom))
        << "the caret's rows, at " << caret;
  }
  QApplication::setCursorFlashTime(flash);
  after_->setFocus();
  for (const char* text : {"Čech", "xoxo", "gjpq", "a\nŤuhýk\nxo"}) {
    std::vector<DarkPixels> seen;
    for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
      if (w == plain_)
        plain_->setPlainText(U(text));
      else
        memo_->SetText(text);
      seen.push_back(darkPixelsOf(w, 1));
    }
    EXPECT_EQ(std::make_pair(seen[1].top, seen[1].bottom), std::make_pair(seen[0].top, seen[0].bottom))
        << "the rows of " << text;
    EXPECT_EQ(seen[1].left, seen[0].left) << "the left edge of " << text;
  }
}

TEST_F(MemoTest, ADraggedTextShowsWhereItWouldGoAsInQtsField) {
  // A text dragged over the field from elsewhere: a caret where it would go, gone
  // when the drag leaves.
  after_->setFocus();
  QMimeData dragged;
  dragged.setText(U("pes"));
  const QString text = U("kočka        myš");
  std::vector<std::vector<int>> over, left;
  for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
    if (w == plain_)
      plain_->setPlainText(text);
    else
      memo_->SetText(text.toStdString());
    QWidget* view = static_cast<QAbstractScrollArea*>(w)->viewport();
    const QPoint at(60, 10);  // among the spaces
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    over.push_back(darkPixelsOf(w, 6).columns);
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    left.push_back(darkPixelsOf(w, 6).columns);
  }
  EXPECT_EQ(over[1], over[0]) << "the letters' and the caret's columns while the text is over the field";
  EXPECT_EQ(left[1], left[0]) << "the letters' columns after the drag left";
  std::vector<int> caret;
  std::set_difference(over[1].begin(), over[1].end(), left[1].begin(), left[1].end(), std::back_inserter(caret));
  EXPECT_EQ(caret.size(), 1u) << "one column more while the text is over the field";
}

TEST_F(MemoTest, TheMarksOverCapitalsOnTheFirstLineAreDrawn) {
  const QRect inside = field()->contentsRect();
  const int lineHeight = QFontMetrics(field()->font()).lineSpacing();
  const QRect firstLine(inside.left(), inside.top(), inside.width(), lineHeight + 4);
  auto drawn = [&](const char* utf8) {
    memo_->SetText(utf8);
    return field()->grab().toImage();
  };
  const QImage marked = drawn("ŘŮŽE ŠČĚ ŤĎŇ Ó Ý Á"), plain = drawn("RUZE SCE TDN O Y A");
  EXPECT_GE(darkPixels(marked, firstLine, 200) - darkPixels(plain, firstLine, 200), 25) << "the marks are drawn";
  const auto firstInkRow = [](const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (darkPixels(image, QRect(area.left() + 2, y, area.width() - 20, 1)) > 0) return y - area.top();
    return -1;
  };
  plain_->setPlainText(U("ŘŮŽE ŠČĚ ŤĎŇ Ó Ý Á"));
  const QImage reference = plain_->grab().toImage();
  const int qtTop = firstInkRow(reference, plain_->contentsRect());
  ASSERT_GE(qtTop, 0);
  EXPECT_NEAR(firstInkRow(marked, inside), qtTop, 1) << "the first ink as high as in Qt's field";
  EXPECT_EQ(commonestColour(marked, QRect(inside.left() + 2, inside.top(), inside.width() - 20, 1)),
            field()->palette().color(QPalette::Base))
      << "the row along the frame is the field's ground";
  // Scrolled one line down, the second line is the top one, shown from the top as in
  // Qt's field; back at the top, the room is there again.
  memo_->SetText("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn\r\no\r\np\r\nq\r\nr\r\ns\r\nt");
  auto* widget = static_cast<vcl::MemoWidget*>(field());
  const int top = widget->viewport()->y();
  widget->SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0ul, 1l);
  EXPECT_TRUE(WaitUntil([&] { return widget->viewport()->y() < top; }));
  widget->SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0ul, -1l);
  EXPECT_TRUE(WaitUntil([&] { return widget->viewport()->y() == top; }));
}

// The selection is drawn in the palette's highlight colours, the active ones while the
// field has the keyboard and the inactive ones once another control has it, on a light
// and on a dark palette, also once another program holds the X primary selection
// (never a grey of the widget's own).
TEST_F(MemoTest, TheSelectionTakesThePalettesColoursWithAndWithoutTheKeyboard) {
  struct Scheme {
    const char* name;
    QColor base, text, active, activeText, inactive, inactiveText;
  } schemes[] = {
      {"light", QColor(255, 255, 255), QColor(0, 0, 0), QColor(48, 140, 198), QColor(255, 255, 255),
       QColor(160, 200, 230), QColor(0, 0, 0)},
      {"dark", QColor(30, 30, 30), QColor(230, 230, 230), QColor(42, 130, 218), QColor(255, 255, 255),
       QColor(60, 74, 90), QColor(220, 220, 220)},
  };
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  for (const Scheme& c : schemes) {
    QPalette p = QtWidget(form_.get())->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      p.setColor(g, QPalette::Base, c.base);
      p.setColor(g, QPalette::Text, c.text);
    }
    p.setColor(QPalette::Active, QPalette::Highlight, c.active);
    p.setColor(QPalette::Active, QPalette::HighlightedText, c.activeText);
    p.setColor(QPalette::Inactive, QPalette::Highlight, c.inactive);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, c.inactiveText);
    QtWidget(form_.get())->setPalette(p);
    memo_->SetText("mmmm mmmm\r\nmmmm");
    field()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return field()->hasFocus(); }));
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    auto selectionShown = [&] {
      field()->repaint();
      const QImage shown = field()->grab().toImage();
      const QRect r = text->characterRect(2).united(text->characterRect(6));
      return commonestColour(shown, QRect(field()->mapFromGlobal(r.topLeft()), r.size()));
    };
    EXPECT_EQ(selectionShown(), c.active) << c.name << ", with the keyboard";
    // Another program takes the X primary selection: the clipboard says so, and the
    // widget alone would grey the selection out.
    emit QGuiApplication::clipboard()->selectionChanged();
    EXPECT_EQ(selectionShown(), c.active) << c.name << ", another program holding the X primary selection";
    before_->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return before_->hasFocus(); }));
    EXPECT_EQ(selectionShown(), c.inactive) << c.name << ", the keyboard elsewhere";
  }
}

TEST_F(MemoTest, EveryCharacterIsDrawnInsideTheField) {
  // Lines around the width of the field, set and pasted: each either fits or wraps.
  std::vector<QString> lines;
  for (int n : {10, 20, 24, 26, 28, 30, 34, 40, 60, 90})
    for (const char* piece : {"W", "i", "ř", "m "}) lines.push_back(U(piece).repeated(n));
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  QWidget* viewport = static_cast<vcl::MemoWidget*>(field())->viewport();
  const int right = viewport->mapToGlobal(QPoint(viewport->width(), 0)).x();
  for (bool pasted : {false, true}) {
    for (const QString& line : lines) {
      memo_->SetText("short\r\n");
      if (pasted) {
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(line);
        QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
      } else {
        memo_->SetText(line.toStdString());
      }
      field()->repaint();
      const int first = pasted ? 6 : 0;
      int outside = -1;
      for (int i = first; i < first + line.size() && outside < 0; ++i)
        if (text->characterRect(i).right() > right) outside = i - first;
      EXPECT_EQ(outside, -1) << (pasted ? "pasted " : "set ") << line.size() << " x " << line.left(2).toStdString();
    }
  }
}

// Wrapping lays out every line, and a key that moves the caret past the lines laid out
// so far waits for all of them; so a long text with a line too wide scrolls sideways.
TEST_F(MemoTest, LongLinesWrapInAShortEnoughTextAndScrollSidewaysInALongerOne) {
  auto* widget = static_cast<vcl::MemoWidget*>(field());
  const long most = vcl::MemoWidget::kMostLinesWrapped;
  const std::string wide = std::string(60, 'W');
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  QWidget* viewport = widget->viewport();
  const int right = viewport->mapToGlobal(QPoint(viewport->width(), 0)).x();
  for (long lines : {most, most + 1}) {
    std::string content;
    for (long i = 1; i < lines; ++i) content += "slovo\r\n";
    content += wide;  // the last line
    memo_->SetText(String(content));
    ASSERT_EQ(memo_->LineCount(), lines);
    const bool wraps = lines <= most;
    EXPECT_EQ(widget->Wrapping(), wraps) << lines;
    EXPECT_EQ(widget->ScrollsSideways(), !wraps) << lines;
    // At the end of the long line, the caret's character is in view either way.
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
    field()->repaint();
    const QRect last = text->characterRect(static_cast<int>(text->characterCount()) - 1);
    EXPECT_LE(last.right(), right) << lines;
    EXPECT_GT(last.width(), 0) << lines;
  }
  // One line deleted from the longer text: short enough again, so it wraps.
  QTest::keyClick(field(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(field(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(field(), Qt::Key_Delete);
  field()->repaint();
  EXPECT_EQ(memo_->LineCount(), most);
  EXPECT_TRUE(widget->Wrapping());
  EXPECT_FALSE(widget->ScrollsSideways());
  // And pasted lines that make it longer again stop the wrapping.
  QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\n"));
  QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
  field()->repaint();
  EXPECT_FALSE(widget->Wrapping());
  EXPECT_TRUE(widget->ScrollsSideways());
}

// After a font change, lines that undo could bring back are taken as too wide, having
// been measured in the old font: a short text wraps, a long one scrolls sideways.
TEST_F(MemoTest, AFontChangeWithUndoToComeWrapsOnlyAShortEnoughText) {
  auto* widget = static_cast<vcl::MemoWidget*>(field());
  for (long lines : {100l, vcl::MemoWidget::kMostLinesWrapped + 1}) {
    std::string content;
    for (long i = 0; i < lines; ++i) content += "slovo\r\n";
    memo_->SetText(String(content));
    memo_->SetFontHeight(11);
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_X);  // something to undo
    field()->repaint();
    ASSERT_FALSE(widget->Wrapping()) << lines;
    memo_->SetFontHeight(14);
    field()->repaint();
    const bool wraps = lines <= vcl::MemoWidget::kMostLinesWrapped;
    EXPECT_EQ(widget->Wrapping(), wraps) << lines;
    EXPECT_EQ(widget->ScrollsSideways(), !wraps) << lines;
  }
}

// A field in a hidden window gets its font (styles, line spacing, widths) when the
// window is shown, when its text's widths are needed, or when told (as the program does
// once idle), and a font set meanwhile is the one it gets: its lines are as high as those
// of a shown field of the same font, and a text as wide as the field wraps the same.
TEST_F(MemoTest, AFieldInAHiddenWindowGetsItsFontWhenShownOrNeeded) {
  memo_->SetFontHeight(14);
  const long shownHeight = static_cast<vcl::MemoWidget*>(field())->TextHeight(0);
  const std::string wide = std::string(60, 'm') + "\r\n";
  memo_->SetText(String(wide));
  field()->repaint();
  const bool shownWraps = static_cast<vcl::MemoWidget*>(field())->Wrapping();
  ASSERT_TRUE(shownWraps) << "the line is meant to be wider than the field";

  enum Way { kShown, kFilled, kTold };
  for (Way way : {kShown, kFilled, kTold}) {
    SCOPED_TRACE(way == kShown ? "shown" : way == kFilled ? "filled" : "told");
    vcl::TForm hidden;
    hidden.SetClientSize(660, 240);
    auto* memo = new vcl::TMemo(&hidden, 8, 36, 300, 200);
    memo->SetFontHeight(14);
    auto* widget = static_cast<vcl::MemoWidget*>(QtWidget(memo));
    switch (way) {
      case kShown: ASSERT_TRUE(ShowAndWait(&hidden)); break;
      case kFilled: memo->SetText(String(wide)); break;
      case kTold: widget->EnsureFont(); break;
    }
    EXPECT_EQ(widget->TextHeight(0), shownHeight);
    if (way != kFilled) memo->SetText(String(wide));
    EXPECT_EQ(widget->Wrapping(), shownWraps);
  }
}

// ---- screen readers ----

TEST_F(MemoTest, AScreenReaderSeesAnEditableMultiLineText) {
  vcl::SetAccessibleName(memo_, "Slova prvního jazyka");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_EQ(a->text(QAccessible::Name), U("Slova prvního jazyka"));
  EXPECT_TRUE(a->state().multiLine);
  EXPECT_TRUE(a->state().editable);
  EXPECT_NE(a->editableTextInterface(), nullptr);
}

TEST_F(MemoTest, AScreenReaderReadsLettersAndTheWholeText) {
  // Czech letters and a character beyond 16 bits (two UTF-16 units), empty lines and
  // lines without a word, and sentences; every offset and kind is compared with the
  // rules Qt's text interface comes with, run over the whole text.
  const QString content = U("pes\nkočka a pes\n\n😀 dům. Druhá věta\n...\n  \n!! ?\nx");
  memo_->Clear();
  QGuiApplication::clipboard()->setText(content);
  QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
  QAccessibleTextInterface* text = textOf(field());
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->characterCount(), content.size());
  EXPECT_EQ(text->text(0, -1), content);
  EXPECT_EQ(text->text(17, 19), U("😀"));
  // Qt's own rules for letters and the whole text before, at and after an offset,
  // over the whole text (words, sentences, lines and paragraphs: the next test).
  vcl::PlainAccessibleText reference(content);
  using Kind = QAccessible::TextBoundaryType;
  for (Kind kind : {QAccessible::CharBoundary, QAccessible::NoBoundary}) {
    for (int offset = -1; offset <= content.size(); ++offset) {
      int s1, e1, s2, e2;
      // Qt's rule never returns for a word or a sentence at the end (-1 is the end too).
      const bool endless = (offset == -1 || offset == content.size()) &&
                           (kind == QAccessible::WordBoundary || kind == QAccessible::SentenceBoundary);
      if (endless) {
        EXPECT_EQ(text->textAtOffset(offset, kind, &s1, &e1), U("x")) << "the last one, kind " << kind;
        EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(48, 49));
      } else {
        EXPECT_EQ(text->textAtOffset(offset, kind, &s1, &e1), reference.textAtOffset(offset, kind, &s2, &e2))
            << "at " << offset << ", kind " << kind;
        EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "at " << offset << ", kind " << kind;
      }
      EXPECT_EQ(text->textBeforeOffset(offset, kind, &s1, &e1), reference.textBeforeOffset(offset, kind, &s2, &e2))
          << "before " << offset << ", kind " << kind;
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "before " << offset << ", kind " << kind;
      EXPECT_EQ(text->textAfterOffset(offset, kind, &s1, &e1), reference.textAfterOffset(offset, kind, &s2, &e2))
          << "after " << offset << ", kind " << kind;
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "after " << offset << ", kind " << kind;
    }
  }
}

TEST_F(MemoTest, AScreenReaderGetsTheWordsSentencesAndLinesQtsFieldGives) {
  // Words, sentences, lines and paragraphs before, at and after every offset, as Qt's
  // plain-text field answers them: a line without its break, at a gap the word
  // before it. Only where that field would look before the start of the text, and
  // answer with the first piece again, there is nothing before.
  const QString content = U("pes\nkočka a pes\n\n😀 dům. Druhá věta\n...\n  \n!! ?\nx");
  for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
    w->setFocus();
    QGuiApplication::clipboard()->setText(content);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  }
  QAccessibleTextInterface* ours = textOf(field());
  QAccessibleTextInterface* qts = textOf(plain_);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(qts, nullptr);
  ASSERT_EQ(qts->characterCount(), content.size());
  using Kind = QAccessible::TextBoundaryType;
  for (Kind kind : {QAccessible::WordBoundary, QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                    QAccessible::LineBoundary}) {
    for (int offset = 0; offset <= content.size(); ++offset) {
      int s1, e1, s2, e2;
      EXPECT_EQ(ours->textAtOffset(offset, kind, &s1, &e1), qts->textAtOffset(offset, kind, &s2, &e2))
          << "at " << offset << ", kind " << kind;
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "at " << offset << ", kind " << kind;
      const bool first = s2 == 0;
      const QString before = qts->textBeforeOffset(offset, kind, &s2, &e2);
      if (first) {
        EXPECT_EQ(ours->textBeforeOffset(offset, kind, &s1, &e1), QString())
            << "before " << offset << ", kind " << kind;
        EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(-1, -1)) << "before " << offset << ", kind " << kind;
      } else {
        EXPECT_EQ(ours->textBeforeOffset(offset, kind, &s1, &e1), before) << "before " << offset << ", kind " << kind;
        EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "before " << offset << ", kind " << kind;
      }
      EXPECT_EQ(ours->textAfterOffset(offset, kind, &s1, &e1), qts->textAfterOffset(offset, kind, &s2, &e2))
          << "after " << offset << ", kind " << kind;
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "after " << offset << ", kind " << kind;
    }
  }
  // The two answers that once differed, spelled out.
  int s = -1, e = -1;
  EXPECT_EQ(ours->textAtOffset(5, QAccessible::LineBoundary, &s, &e), U("kočka a pes"));
  EXPECT_EQ(ours->textAtOffset(9, QAccessible::WordBoundary, &s, &e), U("kočka"));
}

TEST_F(MemoTest, AScreenReaderMovesTheCaretSelectsAndEdits) {
  memo_->SetText("kočka\r\npes");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field());
  QAccessibleTextInterface* text = a->textInterface();
  QAccessibleEditableTextInterface* edit = a->editableTextInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(edit, nullptr);
  text->setCursorPosition(7);
  EXPECT_EQ(text->cursorPosition(), 7);
  EXPECT_EQ(memo_->SelStart(), 7);
  EXPECT_EQ(text->selectionCount(), 0);
  text->setSelection(0, 2, 5);
  int s = 0, e = 0;
  text->selection(0, &s, &e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(2, 5));
  EXPECT_EQ(text->selectionCount(), 1);
  EXPECT_EQ(std::make_pair(memo_->SelStart(), memo_->SelLength()), std::make_pair(2, 3));
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);

  edit->insertText(6, U("velký "));
  EXPECT_EQ(vcl::UnicodeText(*memo_), U("kočka\nvelký pes"));
  edit->replaceText(0, 5, U("kůň"));
  EXPECT_EQ(vcl::UnicodeText(*memo_), U("kůň\nvelký pes"));
  edit->deleteText(3, 10);
  EXPECT_EQ(vcl::UnicodeText(*memo_), U("kůňpes"));
  QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(vcl::UnicodeText(*memo_), U("kůň\nvelký pes")) << "a screen reader's edit is undone like a user's";

  const QRect k = text->characterRect(0), u = text->characterRect(1);
  EXPECT_EQ(k.top(), u.top());
  EXPECT_LT(k.left(), u.left());
  EXPECT_EQ(text->offsetAtPoint(u.center()), 1);
}

namespace {

std::vector<std::pair<QAccessible::Event, QString>> heard;

void hear(QAccessibleEvent* event) {
  QString what;
  switch (event->type()) {
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      what = QString::number(e->changePosition()) + u' ' + e->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      what = QString::number(e->changePosition()) + u' ' + e->textRemoved();
      break;
    }
    case QAccessible::TextCaretMoved:
      what = QString::number(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
      break;
    default: return;
  }
  heard.push_back({event->type(), what});
}

}  // namespace

TEST_F(MemoTest, AScreenReaderHearsOfChangesAndTheCaret) {
  memo_->SetText("kůň\r\n");
  QGuiApplication::clipboard()->setText(U("😀"));
  QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);  // offsets 4 and 5
  field()->repaint();
  heard.clear();
  vcl::MemoWidget::ScreenReaderListening = [] { return true; };
  vcl::MemoWidget::TellScreenReader = hear;
  testsupport::TypeIntoWidget(field(), U("ž"));
  field()->repaint();
  QTest::keyClick(field(), Qt::Key_Backspace);
  field()->repaint();
  QTest::keyClick(field(), Qt::Key_Home, Qt::ControlModifier);
  field()->repaint();
  vcl::MemoWidget::ScreenReaderListening = &QAccessible::isActive;
  vcl::MemoWidget::TellScreenReader = &QAccessible::updateAccessibility;
  using E = std::pair<QAccessible::Event, QString>;
  EXPECT_EQ(heard, (std::vector<E>{{QAccessible::TextInserted, U("6 ž")},
                                   {QAccessible::TextCaretMoved, U("7")},
                                   {QAccessible::TextRemoved, U("6 ž")},
                                   {QAccessible::TextCaretMoved, U("6")},
                                   {QAccessible::TextCaretMoved, U("0")}}));
}

namespace {

// Long entries of a word list, of the kinds that wrap: dashes, brackets, slashes,
// hyphens, French spacing, letters with marks, one word longer than a row.
const char* const kLongEntries =
    "to put up with (something) – snášet někoho nebo něco\n"
    "mother-in-law / father-in-law – tchyně / tchán\n"
    "a well-known, state-of-the-art, up-to-date solution\n"
    "černobílý/barevný televizor s dálkovým ovládáním\n"
    "Qu'est-ce que c'est ? Comment ça va ? Très bien !\n"
    "to look forward to (doing) something – těšit se na něco\n"
    "supercalifragilisticexpialidocious-and-even-longer-words-here\n"
    "the early bird catches the worm – ranní ptáče dál doskáče\n"
    "self-confidence, self-esteem and self-respect\n"
    "krátký\n"
    "to get rid of (somebody/something) – zbavit se někoho/něčeho\n"
    "a piece of cake (informal) – hračka, brnkačka\n"
    "to make ends meet – vyjít s penězi, vyžít\n"
    "the day after tomorrow – pozítří\n"
    "to run out of (time, money) – dojít (čas, peníze)\n"
    "once in a blue moon – jednou za uherský rok\n"
    "to be under the weather – necítit se dobře, být nachlazený\n"
    "ice-cream / ice cream – zmrzlina\n"
    "vysokoškolský pedagog (docent, profesor) – university teacher\n"
    "Ředitelství silnic a dálnic České republiky\n"
    "long-distance runner, short-distance sprinter\n"
    "cross-country skiing / downhill skiing – běžky / sjezdovky\n"
    "dvě  mezery  mezi  slovy,   tři   mezi   jinými,   jak   v   seznamech   bývá\n"
    "slovo slovo            slovo dál a ještě dál a dál\n";

// The rows of each line as Qt's field lays them out, and as the word field shows them
// (where the caret's height changes): the text of each, without the spaces at its ends,
// and for the word field a last entry with the line's height where the next line does
// not start as many rows below.
std::vector<QStringList> qtRows(QPlainTextEdit* plain) {
  std::vector<QStringList> rows;
  for (QTextBlock b = plain->document()->firstBlock(); b.isValid(); b = b.next()) {
    rows.emplace_back();
    const QTextLayout* l = b.layout();
    for (int i = 0; i < l->lineCount(); ++i)
      rows.back() << b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength()).trimmed();
  }
  return rows;
}

std::vector<QStringList> fieldRows(vcl::MemoWidget* memo) {
  std::vector<QStringList> rows;
  for (long line = 0; line < memo->LineCount(); ++line) {
    rows.emplace_back();
    const long start = memo->LineStart(line), end = memo->LineEnd(line);
    long rowStart = start;
    for (long p = start; p < end; p = memo->PositionAfter(p))
      if (p > rowStart && memo->YOf(p) != memo->YOf(rowStart)) {
        rows.back() << memo->Range(rowStart, p).trimmed();
        rowStart = p;
      }
    rows.back() << memo->Range(rowStart, end).trimmed();
    // The line takes as many rows of height as it shows rows of text, and the widget
    // draws as many (a row of spaces alone would show no text).
    const long drawn = memo->SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, static_cast<unsigned long>(line));
    if (drawn != rows.back().size()) rows.back() << QStringLiteral("(%1 rows drawn)").arg(drawn);
    if (line + 1 < memo->LineCount()) {
      const long height = memo->YOf(memo->LineStart(line + 1)) - memo->YOf(start);
      if (height != rows.back().size() * memo->TextHeight(line))
        rows.back() << QStringLiteral("(%1 px high)").arg(height);
    }
  }
  return rows;
}

// How wide Qt's field takes a text to be, and how wide the widget takes it to be.
double qtWidth(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line.naturalTextWidth();
}

}  // namespace

// Long lines break into the rows of Qt's field: after hyphens and slashes too, with the
// spaces at a row's end hanging past its edge, inside a word longer than a row. They
// may differ where a row's end comes within a few pixels of the edge (the widget
// measures a row's letters by its own rounding: a letter fits for one and not the
// other), and where Qt's row ends in a hyphen or a slash and the next letter does not
// fit (the widget cannot be told to break there).
TEST_F(MemoTest, LongLinesBreakIntoTheRowsOfQtsField) {
  auto* memo = static_cast<vcl::MemoWidget*>(field());
  form_->SetClientSize(700, 1000);
  const QString text = U(kLongEntries);
  int wrapped = 0, afterMarks = 0;
  for (int width = 150; width <= 330; width += 7) {
    // Tall enough for Qt's field to lay out every line.
    field()->resize(width, 900);
    plain_->resize(width, 900);
    memo_->SetText(text.toStdString());
    plain_->setPlainText(text);
    field()->repaint();
    plain_->repaint();
    const double room = plain_->document()->firstBlock().layout()->lineAt(0).width();
    const std::vector<QStringList> qt = qtRows(plain_), ours = fieldRows(memo);
    ASSERT_EQ(ours.size(), qt.size());
    for (size_t line = 0; line < qt.size(); ++line) {
      wrapped += qt[line].size() > 1;
      if (ours[line] == qt[line]) continue;
      // The first row that differs: the longer of the two must be within a pixel of the
      // edge by Qt's measure, or the shorter must just fit.
      int k = 0;
      while (k < qt[line].size() && k < ours[line].size() && qt[line][k] == ours[line][k]) ++k;
      ASSERT_TRUE(k < qt[line].size() && k < ours[line].size()) << width << ": " << ours[line].join(u'|').toStdString();
      const QString& row = qt[line][k];
      const bool afterMark = !row.back().isLetterOrNumber() && k + 1 < qt[line].size();
      if (afterMark && qtWidth(row + qt[line][k + 1].front(), field()->font()) > room) {
        // Qt's row ends in a hyphen or a slash, and the next letter does not fit: the
        // widget breaks only where that next letter fits (or after a space).
        ++afterMarks;
        continue;
      }
      const QString& longer = row.size() > ours[line][k].size() ? row : ours[line][k];
      EXPECT_NEAR(qtWidth(longer, field()->font()), room, 3.5)
          << "at " << width << " px the field shows " << ours[line].join(u'|').toStdString() << "\n Qt's field "
          << qt[line].join(u'|').toStdString();
    }
  }
  // After a change, the lines it touched break as the same text filled afresh; so do
  // all lines after a resize.
  field()->resize(204, 900);
  const std::string filled = text.toStdString();
  const auto freshRows = [&](const std::string& now) {
    memo_->SetText(now);
    field()->repaint();
    return fieldRows(memo);
  };
  for (int at : {3, 30, 40, 47, 60, 120, 300, 600}) {
    for (const Action& change :
         {Typed("x"), Typed(" "), Keys({{Qt::Key_Backspace}}), Keys({{Qt::Key_Delete}, {Qt::Key_Delete}})}) {
      memo_->SetText(filled);
      field()->repaint();
      memo_->SetSelStart(at);
      change(field());
      field()->repaint();
      const std::vector<QStringList> rows = fieldRows(memo);
      EXPECT_EQ(rows, freshRows(memo_->Text())) << "after a change at " << at;
    }
  }
  for (int to : {161, 240, 330, 150}) {
    field()->resize(to, 900);
    field()->repaint();
    const std::vector<QStringList> rows = fieldRows(memo);
    EXPECT_EQ(rows, freshRows(memo_->Text())) << "after a resize to " << to;
  }

  // A longer text: the lines in view at once, the others a piece at a time after, into
  // the same rows as the same lines at the end of a short text (both with a scroll bar).
  field()->resize(200, 300);
  const QString filler = QStringLiteral("x\n").repeated(40);
  const auto lastRows = [&](size_t count) {
    field()->repaint();
    std::vector<QStringList> rows = fieldRows(memo);
    rows.pop_back();  // the empty line after the last line break
    return std::vector<QStringList>(rows.end() - static_cast<std::ptrdiff_t>(count), rows.end());
  };
  const size_t lines = static_cast<size_t>(text.count(u'\n'));
  memo_->SetText((filler + text).toStdString());
  QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
  QTest::qWait(50);
  const std::vector<QStringList> shortText = lastRows(lines);
  memo_->SetText(text.repeated(150).toStdString());
  QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(WaitUntil([&] { return lastRows(lines) == shortText; }));
  EXPECT_GT(wrapped, 300) << "the lines are meant to wrap";
  EXPECT_LT(afterMarks, wrapped / 20) << "rows after a hyphen or a slash whose next letter does not fit";
}

// With the rows the same, the keys that go by rows go where Qt's field goes: End and
// Home on a wrapped row (End stops before the space the row ends in), Shift+End, Down
// through wrapped lines and past a row's end, the page keys; typing after End or Home
// lands where Qt's field types, and Delete, Backspace and typing over a selection take
// the spaces at a row's end as any others.
TEST_F(MemoTest, KeysGoByTheRowsAsInQtsField) {
  auto* memo = static_cast<vcl::MemoWidget*>(field());
  const QString entries =
      U("to put up with (something) – snášet někoho nebo něco\n"
        "mother-in-law / father-in-law – tchyně / tchán\n"
        "černobílý/barevný televizor s dálkovým ovládáním\n"
        "the early bird catches the worm – ranní ptáče dál doskáče\n"
        "krátký\n"
        "to look forward to (doing) something – těšit se na něco\n");
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // Widths where a row's last letter comes close to the edge, and one where a row's next
  // letter does not fit after its space (the widget shows that space on the next row).
  for (int width : {161, 204, 222, 240, 249, 300}) {
    field()->resize(width, 200);
    plain_->resize(width, 200);
    memo_->SetText(entries.toStdString());
    plain_->setPlainText(entries);
    field()->repaint();
    plain_->repaint();
    ASSERT_EQ(fieldRows(memo), qtRows(plain_)) << "the rows differ at " << width;
    // A click at a row's start or past its end puts the caret where Qt's field puts it.
    // (Inside a row, a click on the middle of a letter may go either way.)
    for (int y = 6; y < 120; y += 13) {
      for (int x : {2, width - 12}) {
        int carets[2];
        int i = 0;
        for (QAbstractScrollArea* w :
             {static_cast<QAbstractScrollArea*>(plain_), static_cast<QAbstractScrollArea*>(memo)}) {
          QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
          carets[i++] = selectionOf(w).first;
        }
        EXPECT_EQ(carets[1], carets[0]) << "a click at " << x << ", " << y << ", " << width << " px";
      }
    }
    std::vector<FieldRow> rows;
    for (int caret = 0; caret < entries.size(); caret += 3) {
      rows.push_back({"End", entries, caret, {Keys({{Qt::Key_End}}), Typed("x")}});
      rows.push_back({"End End", entries, caret, {Keys({{Qt::Key_End}, {Qt::Key_End}}), Keys({{Qt::Key_Down}})}});
      rows.push_back({"Shift+End", entries, caret, {Keys({{Qt::Key_End, shift}})}});
      rows.push_back({"Home", entries, caret, {Keys({{Qt::Key_Home}}), Typed("x")}});
      rows.push_back(
          {"End Down Home", entries, caret, {Keys({{Qt::Key_End}, {Qt::Key_Down}, {Qt::Key_Home}}), Typed("x")}});
      rows.push_back({"Down", entries, caret, std::vector<Action>(8, Keys({{Qt::Key_Down}}))});
      rows.push_back({"End Up", entries, caret, {Keys({{Qt::Key_End}}), Keys({{Qt::Key_Up}}), Keys({{Qt::Key_Up}})}});
      rows.push_back({"PageDown", entries, caret, {Keys({{Qt::Key_PageDown}}), Keys({{Qt::Key_PageDown}})}});
      rows.push_back({"End Delete Backspace",
                      entries,
                      caret,
                      {Keys({{Qt::Key_End}, {Qt::Key_Delete}}), Keys({{Qt::Key_Backspace}}), Undo()}});
      rows.push_back({"Shift+Down, typing over", entries, caret, {Keys({{Qt::Key_Down, shift}}), Typed("y"), Undo()}});
    }
    for (const FieldRow& r : rows)
      runOnBoth(r, plain_, memo_, " from " + std::to_string(r.caret) + " at " + std::to_string(width) + " px");
  }
}

// On wrapped lines too, a screen reader's line is the row Qt's field shows: a row
// wrapped at a space without that space; the line before and after it likewise (after
// a row wrapped at a space, that row again: Qt's field looks from the space).
TEST_F(MemoTest, AScreenReaderGetsTheRowsOfAWrappedLineAsQtsFieldGivesThem) {
  const QString content =
      U("to put up with (something) – snášet někoho nebo něco\nmother-in-law / father-in-law – tchyně / tchán\n"
        "the early bird catches the worm – ranní ptáče dál doskáče\nkrátký\n");
  for (int width : {161, 204, 222, 249}) {
    plain_->resize(width, 200);
    field()->resize(width, 200);
    plain_->setPlainText(content);
    memo_->SetText(content.toStdString());
    plain_->repaint();
    field()->repaint();
    ASSERT_EQ(fieldRows(static_cast<vcl::MemoWidget*>(field())), qtRows(plain_)) << "the rows differ at " << width;
    QAccessibleTextInterface* ours = textOf(field());
    QAccessibleTextInterface* qts = textOf(plain_);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(qts, nullptr);
    for (int offset = 0; offset <= content.size(); ++offset) {
      int s1, e1, s2, e2;
      EXPECT_EQ(ours->textAtOffset(offset, QAccessible::LineBoundary, &s1, &e1),
                qts->textAtOffset(offset, QAccessible::LineBoundary, &s2, &e2))
          << "at " << offset << ", " << width << " px";
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "at " << offset << ", " << width << " px";
      const QString after = qts->textAfterOffset(offset, QAccessible::LineBoundary, &s2, &e2);
      EXPECT_EQ(ours->textAfterOffset(offset, QAccessible::LineBoundary, &s1, &e1), after)
          << "after " << offset << ", " << width << " px";
      EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "after " << offset << ", " << width << " px";
      qts->textAtOffset(offset, QAccessible::LineBoundary, &s2, &e2);
      if (s2 > 0) {  // before the first row, Qt's field gives the first row again; ours nothing
        const QString before = qts->textBeforeOffset(offset, QAccessible::LineBoundary, &s2, &e2);
        EXPECT_EQ(ours->textBeforeOffset(offset, QAccessible::LineBoundary, &s1, &e1), before)
            << "before " << offset << ", " << width << " px";
        EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << "before " << offset << ", " << width << " px";
      }
    }
  }
}

// A line of thousands of bytes wraps into many rows; End and Home on each (the first 25,
// before a row comes within a pixel of the edge) go where Qt's field goes, and the caret
// is drawn at every one of them, the spaces the widget shows at a row's start included.
TEST_F(MemoTest, TheRowsOfALineOfThousandsOfBytesEndWhereQtsFieldsDo) {
  const QString text = U("to put up with (something) – snášet někoho nebo něco ").repeated(80) + U("\nkrátký\n");
  field()->resize(204, 400);
  plain_->resize(204, 400);
  memo_->SetText(text.toStdString());
  plain_->setPlainText(text);
  std::vector<std::vector<int>> places;
  for (QWidget* w : {static_cast<QWidget*>(plain_), field()}) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
    places.emplace_back();
    for (int row = 0; row < 25; ++row) {
      QTest::keyClick(w, Qt::Key_End);
      w->repaint();
      places.back().push_back(selectionOf(w).first);
      QTest::keyClick(w, Qt::Key_Down);
      QTest::keyClick(w, Qt::Key_Home);
      w->repaint();
      places.back().push_back(selectionOf(w).first);
    }
  }
  ASSERT_EQ(places[1].size(), places[0].size());
  for (size_t i = 0; i < places[0].size(); ++i)
    EXPECT_EQ(places[1][i], places[0][i]) << (i % 2 ? "Home" : "End") << " on row " << i / 2 + 1;
}
