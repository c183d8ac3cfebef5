// The word field against Qt's plain-text field on real X events: keys and mouse
// buttons pressed through the X server (xdotool's XTEST events, on the Czech keyboard
// layout), where QTest's events, handed straight to a widget, go another way: letters
// from dead keys come from Qt's compose input method, a middle click pastes the X
// primary selection, and a drag runs Qt's own drag and drop. Run under Xvfb with
// openbox and `setxkbmap cz` by the test vcl_tests.real_x_events; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/detail/MemoWidget.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

using Keys = QStringList;

// Notes when the key that ends a run of real events arrives, and eats it: every event
// sent before it has been handled by then.
class EndOfEvents : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
      if (event->type() == QEvent::KeyRelease) seen = true;
      return true;
    }
    return false;
  }
};

class RealXEvents : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable("xdotool").isEmpty())
      GTEST_SKIP() << "needs an X server and xdotool (the test vcl_tests.real_x_events)";
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(640, 240);
    memo_ = new vcl::TMemo(form_.get(), 8, 8, 300, 200);
    plain_ = new QPlainTextEdit(QtWidget(form_.get()));
    plain_->setGeometry(320, 8, 300, 200);
    plain_->setTabChangesFocus(true);
    ASSERT_TRUE(ShowAndWait(form_.get()));
    QtWidget(form_.get())->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QtWidget(form_.get())->isActiveWindow(); })) << "the window never got the keys";
    qApp->installEventFilter(&end_);
  }
  void TearDown() override {
    qApp->removeEventFilter(&end_);
    QGuiApplication::clipboard()->clear();
    form_.reset();
    VclTest::TearDown();
  }

  QWidget* field() const { return QtWidget(memo_); }
  std::vector<QWidget*> both() const { return {plain_, field()}; }

  void fill(QWidget* w, const QString& text, int caret) {
    if (w == plain_) {
      plain_->setPlainText(text);
      QTextCursor c = plain_->textCursor();
      c.setPosition(caret);
      plain_->setTextCursor(c);
    } else {
      memo_->SetText(text.toStdString());
      memo_->SetSelStart(caret);
    }
    w->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return w->hasFocus(); }));
  }

  // Runs xdotool with these arguments, then presses F12 through it, and waits until
  // F12 has come back: by then every event before it has been handled.
  void real(QStringList args) {
    end_.seen = false;
    args << QStringLiteral("key") << QStringLiteral("F12");
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return end_.seen; })) << "the events never arrived";
  }
  // Presses keys one at a time, each handled before the next is sent, as a typist's
  // are. Qt's compose input method hands over a letter from a dead key at once, ahead
  // of key presses still waiting in the queue: keys sent in one burst would land out
  // of order. A dead key goes with the key after it, which the key that ends the run
  // would cancel.
  void press(const Keys& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
      QStringList args{QStringLiteral("key"), keys[i]};
      if (keys[i].startsWith(QLatin1String("dead_")) && i + 1 < keys.size()) args << keys[++i];
      real(args);
    }
  }
  // A point of a field's viewport on the screen.
  static QStringList moveTo(QWidget* w, QPoint at) {
    QWidget* view = w == nullptr ? nullptr : static_cast<QAbstractScrollArea*>(w)->viewport();
    const QPoint p = view->mapToGlobal(at);
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
  }

  QString textOf(QWidget* w) const { return w == plain_ ? plain_->toPlainText() : vcl::UnicodeText(*memo_); }
  std::pair<int, int> selectionOf(QWidget* w) const {
    if (w == plain_) {
      const QTextCursor c = plain_->textCursor();
      return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    return {memo_->SelStart(), memo_->SelLength()};
  }
  // Where a character is drawn in a field's viewport: its left edge, at the middle of
  // its line.
  QPoint placeOf(QWidget* w, int offset) const {
    if (w == plain_) {
      QTextCursor c = plain_->textCursor();
      c.setPosition(offset);
      const QRect r = plain_->cursorRect(c);
      return {r.x(), r.center().y()};
    }
    auto* m = static_cast<vcl::MemoWidget*>(field());
    const long pos = m->PositionOf(offset);
    return {static_cast<int>(m->XOf(pos)), static_cast<int>(m->YOf(pos) + m->TextHeight(0) / 2)};
  }

  std::unique_ptr<vcl::TForm> form_;
  vcl::TMemo* memo_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  EndOfEvents end_;
};

}  // namespace

TEST_F(RealXEvents, LettersFromDeadKeysAreUndoStepsAsInQtsField) {
  // ť, ď, ň and capitals with marks are typed with dead keys on the Czech layout; á,
  // é, í and ý have keys of their own.
  struct Row {
    const char* name;
    Keys keys;
  } rows[] = {
      {"koťátko, undone once", {"k", "o", "dead_caron", "t", "aacute", "t", "k", "o", "ctrl+z"}},
      {"koťátko, undone twice", {"k", "o", "dead_caron", "t", "aacute", "t", "k", "o", "ctrl+z", "ctrl+z"}},
      {"two in a row", {"a", "dead_caron", "d", "dead_acute", "O", "b", "ctrl+z"}},
      {"after a space", {"p", "a", "n", "space", "dead_caron", "n", "a", "ctrl+z"}},
      {"a capital with a háček", {"dead_caron", "T", "o", "m", "ctrl+z", "ctrl+z"}},
  };
  for (const Row& r : rows) {
    std::vector<QString> texts;
    for (QWidget* w : both()) {
      fill(w, QString(), 0);
      press(r.keys);
      texts.push_back(textOf(w));
    }
    EXPECT_EQ(texts[1], texts[0]) << r.name;
  }
  // The letters did come from the dead keys.
  fill(field(), QString(), 0);
  press({QStringLiteral("dead_caron"), QStringLiteral("t")});
  EXPECT_EQ(textOf(field()), QString::fromUtf8("ť"));
}

TEST_F(RealXEvents, AMiddleClickPastesWhereQtsFieldPastes) {
  const QString text = QStringLiteral("pes\nkočka\nmyš");
  struct Row {
    const char* name;
    int offset;  // the character the click is near
    QPoint by;   // and how far from its left edge
  } rows[] = {
      {"on a letter", 5, {2, 0}},
      {"right of a short line", 2, {150, 0}},
      {"right of the longest line", 8, {120, 0}},
      {"below the last line", 12, {4, 60}},
      {"below the last line, far right", 12, {200, 100}},
  };
  for (const Row& r : rows) {
    std::vector<std::pair<QString, std::pair<int, int>>> results;
    for (QWidget* w : both()) {
      fill(w, text, 0);
      QGuiApplication::clipboard()->setText(QStringLiteral("XY"), QClipboard::Selection);
      real(moveTo(w, placeOf(w, r.offset) + r.by) + QStringList{QStringLiteral("click"), QStringLiteral("2")});
      results.push_back({textOf(w), selectionOf(w)});
    }
    EXPECT_EQ(results[1].first, results[0].first) << r.name;
    EXPECT_EQ(results[1].second, results[0].second) << r.name << " (selection start, length)";
  }
}

TEST_F(RealXEvents, ADragMovesTextAsInQtsField) {
  const QString text = QStringLiteral("pes kočka\nmyš\nkůň");
  struct Row {
    const char* name;
    int from, to;  // the selection dragged
    int dropAt;    // the character it is dropped before
    Keys after;    // keys pressed after the drop
  } rows[] = {
      {"a word down a line", 0, 3, 13, {}},
      {"a word up a line", 10, 13, 4, {}},
      {"then a letter", 0, 3, 13, {"x"}},
      {"then undone", 0, 3, 13, {"ctrl+z"}},
      {"then undone and redone", 10, 13, 4, {"ctrl+z", "ctrl+shift+z"}},
  };
  for (const Row& r : rows) {
    std::vector<std::pair<QString, std::pair<int, int>>> results;
    for (QWidget* w : both()) {
      fill(w, text, 0);
      if (w == plain_) {
        QTextCursor c = plain_->textCursor();
        c.setPosition(r.from);
        c.setPosition(r.to, QTextCursor::KeepAnchor);
        plain_->setTextCursor(c);
      } else {
        auto* m = static_cast<vcl::MemoWidget*>(field());
        m->Select(m->PositionOf(r.from), m->PositionOf(r.to));
      }
      const QPoint grab = placeOf(w, r.from) + QPoint(4, 0), drop = placeOf(w, r.dropAt) + QPoint(1, 0);
      QStringList events = moveTo(w, grab) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
      for (int step = 1; step <= 4; ++step) events += moveTo(w, grab + (drop - grab) * step / 4);
      events += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
      real(events);
      press(r.after);
      results.push_back({textOf(w), selectionOf(w)});
    }
    if (r.after.isEmpty()) {
      EXPECT_NE(results[0].first, text) << r.name << ": Qt's field moved nothing";
    }
    EXPECT_EQ(results[1].first, results[0].first) << r.name;
    EXPECT_EQ(results[1].second, results[0].second) << r.name << " (selection start, length)";
  }
}
