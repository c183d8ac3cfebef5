// Measures one word field holding 500,000 words (each field of a 1,000,000-word
// dictionary): the layer's TMemo against Qt's plain-text field set up as the word
// fields were before it (a document of its own filled with undo off, then handed to
// the field; text read back raw, in composed form). For each:
//   - filling it, select all (Ctrl+A), Ctrl+A then Delete, undo (Ctrl+Z) after that,
//     a letter typed at the top and one at the end, each until the field has painted;
//   - reading the text back (as Windows-1250 and as Unicode);
//   - the queries a screen reader makes on the field (character count, caret, the
//     line at the caret, text at the end, a character's place), and a letter typed at
//     the end, which tells a listening screen reader of the change: Qt listens only
//     with an accessibility bus (run it as below to have one);
//   - the memory one filled field takes, in a fresh process each.
// Keys go through QTest to the widget, as a key press does. "Until painted" is
// processEvents(), repaint() of the field, processEvents().
//
//   QT_QPA_PLATFORM=offscreen memo_bench [--reps N]
//   xvfb-run -a memo_bench [--reps N]      (X11: selections go to the primary selection)
//   xvfb-run -a dbus-run-session -- sh -c '/usr/libexec/at-spi-bus-launcher
//       --launch-immediately & sleep 1; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 memo_bench'
//                                          (X11 and a screen reader's bus listening)
//   memo_bench --memory plain|memo         (the child run that measures memory)

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "editor/WordFields.h"
#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/QtWidget.h"

namespace {

// A field as the benchmark drives it.
class Field {
 public:
  virtual ~Field() = default;
  virtual const char* Name() const = 0;
  virtual QWidget* Keys() = 0;     // what gets the key presses
  virtual QWidget* Painted() = 0;  // what paints the text
  virtual void Fill(const String& text) = 0;
  virtual String Text() = 0;
  virtual QString UnicodeText() = 0;
};

// Qt's plain-text field, set up and filled as the word fields were before.
class PlainField : public Field {
 public:
  explicit PlainField(vcl::TForm* form) : edit_(new QPlainTextEdit(vcl::QtWidget(form))) {
    edit_->setGeometry(8, 8, 161, 297);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setTabChangesFocus(true);
  }
  const char* Name() const override { return "Qt plain-text field (before)"; }
  QWidget* Keys() override { return edit_; }
  QWidget* Painted() override { return edit_->viewport(); }
  void Fill(const String& text) override {
    auto* doc = new QTextDocument(edit_);
    doc->setDefaultFont(edit_->font());
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).insertText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    doc->setUndoRedoEnabled(true);
    QTextDocument* previous = edit_->document();
    const bool ours = previous->parent() == edit_;
    edit_->setDocument(doc);
    if (ours) delete previous;
  }
  QString UnicodeText() override {
    QString t = edit_->document()->toRawText();
    for (QChar& c : t)
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return t.normalized(QString::NormalizationForm_C);
  }
  String Text() override {
    QString t = UnicodeText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t.toStdString();
  }

 private:
  QPlainTextEdit* edit_;
};

class MemoField : public Field {
 public:
  explicit MemoField(vcl::TForm* form) : memo_(new vcl::TMemo(form, 8, 8, 161, 297)) {}
  const char* Name() const override { return "TMemo (Scintilla view)"; }
  QWidget* Keys() override { return vcl::QtWidget(memo_); }
  QWidget* Painted() override { return vcl::QtWidget(memo_); }
  void Fill(const String& text) override { memo_->SetText(text); }
  String Text() override { return memo_->Text(); }
  QString UnicodeText() override { return vcl::UnicodeText(*memo_); }

 private:
  vcl::TMemo* memo_;
};

std::unique_ptr<Field> makeField(const std::string& kind, vcl::TForm* form) {
  if (kind == "plain") return std::make_unique<PlainField>(form);
  return std::make_unique<MemoField>(form);
}

void settle(Field& f) {
  QCoreApplication::processEvents();
  f.Painted()->repaint();
  QCoreApplication::processEvents();
}

void key(Field& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(f.Keys(), k, m); }

String fieldText() {
  const store::Dictionary d = bench::MakeDictionary();
  return editor::WordFieldText(d.Words1);
}

// The child: one field in a shown window, filled once; prints what memory it took.
int measureMemory(const std::string& kind) {
  vcl::TApplication app;
  vcl::TForm form;
  form.SetClientSize(177, 313);
  std::unique_ptr<Field> field = makeField(kind, &form);
  const String text = fieldText();
  form.Show();
  QCoreApplication::processEvents();
  const long before = bench::StatusKb("VmRSS:");
  field->Fill(text);
  settle(*field);
  std::printf("%ld %ld %ld\n", before, bench::StatusKb("VmRSS:"), bench::StatusKb("VmHWM:"));
  return 0;
}

struct Result {
  bench::Timing fill, selectAll, selectAllDelete, undo, typeTop, typeEnd, text, unicode;
  bench::Timing count, caret, lineAtCaret, textAtEnd, rect, typeEndListened;
  bool restored = true, accessible = true;
};

void timeOne(bench::Timing& t, const std::function<void()>& op) {
  bench::Stopwatch clock;
  op();
  t.seconds.push_back(clock.Seconds());
}

Result measure(Field& f, const String& text, int reps) {
  Result r;
  for (int i = 0; i < reps; ++i) {
    timeOne(r.fill, [&] {
      f.Fill(text);
      settle(f);
    });
    f.Keys()->setFocus();
    timeOne(r.selectAll, [&] {
      key(f, Qt::Key_A, Qt::ControlModifier);
      settle(f);
    });
    key(f, Qt::Key_Home, Qt::ControlModifier);
    settle(f);
    timeOne(r.selectAllDelete, [&] {
      key(f, Qt::Key_A, Qt::ControlModifier);
      key(f, Qt::Key_Delete);
      settle(f);
    });
    timeOne(r.undo, [&] {
      key(f, Qt::Key_Z, Qt::ControlModifier);
      settle(f);
    });
    if (f.Text() != text) r.restored = false;
    key(f, Qt::Key_Home, Qt::ControlModifier);
    settle(f);
    timeOne(r.typeTop, [&] {
      key(f, Qt::Key_X);
      settle(f);
    });
    key(f, Qt::Key_End, Qt::ControlModifier);
    settle(f);
    timeOne(r.typeEnd, [&] {
      key(f, Qt::Key_X);
      settle(f);
    });
    timeOne(r.text, [&] { (void)f.Text(); });
    timeOne(r.unicode, [&] { (void)f.UnicodeText(); });

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.Keys());
    QAccessibleTextInterface* t = a ? a->textInterface() : nullptr;
    if (!t) {
      r.accessible = false;
    } else {
      int n = 0, caret = 0, s = 0, e = 0;
      timeOne(r.count, [&] { n = t->characterCount(); });
      timeOne(r.caret, [&] { caret = t->cursorPosition(); });
      timeOne(r.lineAtCaret, [&] { (void)t->textAtOffset(caret, QAccessible::LineBoundary, &s, &e); });
      timeOne(r.textAtEnd, [&] { (void)t->text(std::max(0, n - 100), n); });
      timeOne(r.rect, [&] { (void)t->characterRect(std::max(0, n - 1)); });
      if (caret != n) r.accessible = false;
      timeOne(r.typeEndListened, [&] {
        key(f, Qt::Key_Y);
        settle(f);
      });
    }
  }
  return r;
}

void row(const char* what, const bench::Timing& plain, const bench::Timing& memo) {
  std::printf("  %s %12s %12s %12s %12s\n", bench::PadRight(what, 44).c_str(),
              bench::FormatSeconds(plain.Median()).c_str(), bench::FormatSeconds(plain.Best()).c_str(),
              bench::FormatSeconds(memo.Median()).c_str(), bench::FormatSeconds(memo.Best()).c_str());
}

struct Memory {
  long before = 0, after = 0, peak = 0;
};

Memory childMemory(const char* kind) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {"--memory", kind});
  p.waitForFinished(120000);
  Memory m;
  std::sscanf(p.readAllStandardOutput().constData(), "%ld %ld %ld", &m.before, &m.after, &m.peak);
  return m;
}

int run(int reps) {
  vcl::TApplication app;
  vcl::TForm form;
  form.SetClientSize(354, 313);
  const String text = fieldText();
  PlainField plain(&form);
  MemoField memo(&form);
  memo.Keys()->move(184, 8);
  form.Show();
  QCoreApplication::processEvents();

  std::printf("Word field benchmark (platform %s, %d repetitions; median and best)\n",
              qPrintable(QGuiApplication::platformName()), reps);
  // Qt's accessibility bridge comes up once the event loop has run a little.
  (void)QTest::qWaitFor([] { return QAccessible::isActive(); },
                        qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ? 3000 : 0);
  std::printf(
      "  one field of %s words, %s bytes of Windows-1250 text; X primary selection: %s; a screen reader\n"
      "  listening (Qt's accessibility active): %s\n\n",
      bench::Grouped(bench::kDictionaryPairs).c_str(), bench::Grouped(text.size()).c_str(),
      QGuiApplication::clipboard()->supportsSelection() ? "yes" : "no (not this platform)",
      QAccessible::isActive() ? "yes" : "no");

  const Result p = measure(plain, text, reps);
  plain.Fill({});  // out of the way of the other field's figures
  settle(plain);
  const Result m = measure(memo, text, reps);

  std::printf("  %s %25s %25s\n", bench::PadRight("", 44).c_str(), plain.Name(), memo.Name());
  std::printf("  %s %12s %12s %12s %12s\n", bench::PadRight("operation", 44).c_str(), "median", "best", "median",
              "best");
  row("fill 500,000 words until painted", p.fill, m.fill);
  row("Ctrl+A until painted", p.selectAll, m.selectAll);
  row("Ctrl+A, Delete until painted", p.selectAllDelete, m.selectAllDelete);
  row("Ctrl+Z after it until painted", p.undo, m.undo);
  row("a letter typed at the top until painted", p.typeTop, m.typeTop);
  row("a letter typed at the end until painted", p.typeEnd, m.typeEnd);
  row("Text() (Windows-1250, CR LF)", p.text, m.text);
  row("UnicodeText() (composed, LF)", p.unicode, m.unicode);
  std::printf("  a screen reader's queries:\n");
  row("  character count", p.count, m.count);
  row("  caret offset (at the end)", p.caret, m.caret);
  row("  the line at the caret", p.lineAtCaret, m.lineAtCaret);
  row("  the last 100 characters", p.textAtEnd, m.textAtEnd);
  row("  the last character's place", p.rect, m.rect);
  row("  a letter typed at the end until painted", p.typeEndListened, m.typeEndListened);
  std::printf("\n  checks: undo restored the text exactly: %s / %s; caret at the end and text interface: %s / %s\n",
              p.restored ? "yes" : "NO", m.restored ? "yes" : "NO", p.accessible ? "yes" : "NO",
              m.accessible ? "yes" : "NO");

  const Memory pm = childMemory("plain"), mm = childMemory("memo");
  std::printf("\n  memory of one filled field (fresh process each; VmRSS before filling -> after, VmHWM):\n");
  std::printf("  %-44s %6.1f MB -> %6.1f MB (+%.1f MB), peak %.1f MB\n", plain.Name(), pm.before / 1024.0,
              pm.after / 1024.0, (pm.after - pm.before) / 1024.0, pm.peak / 1024.0);
  std::printf("  %-44s %6.1f MB -> %6.1f MB (+%.1f MB), peak %.1f MB\n", memo.Name(), mm.before / 1024.0,
              mm.after / 1024.0, (mm.after - mm.before) / 1024.0, mm.peak / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::string(argv[1]) == "--memory") return measureMemory(argv[2]);
  return run(bench::RepetitionsFromArgs(argc, argv, 3));
}
