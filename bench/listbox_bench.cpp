// Measures the list box (a view over a model of Windows-1250 strings) against a plain
// QListWidget of one item per entry: (a) filling 1,000,000 entries in one call and
// (b) inserting 100,000 lines one by one at the top, with the events processed every
// 1,000 lines. Each figure runs until the view has laid out and painted what it shows.
// The entries are made before the clock starts, as Windows-1250 strings for the list
// box and as QStrings for the QListWidget, so neither figure includes making them.
//
//   QT_QPA_PLATFORM=offscreen listbox_bench [--reps N]

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "bench/Harness.h"
#include "bench/Words.h"
#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/QtWidget.h"

namespace {

constexpr int kFillEntries = 1000000;
constexpr int kTopInserts = 100000;
constexpr int kInsertsPerEventRound = 1000;

// Lets the view do what it postponed (the item layout), paints it, and handles what the
// painting posted in turn.
void settle(QAbstractItemView* view) {
  QCoreApplication::processEvents();
  view->viewport()->repaint();
  QCoreApplication::processEvents();
}

void row(const char* what, const bench::Timing& t) {
  std::printf("  %-52s %12s %12s\n", what, bench::FormatSeconds(t.Best()).c_str(),
              bench::FormatSeconds(t.Median()).c_str());
}

void ratio(const char* what, const bench::Timing& widget, const bench::Timing& listBox) {
  std::printf("  %-52s %11.1fx %11.1fx\n", what, widget.Best() / listBox.Best(), widget.Median() / listBox.Median());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int reps = bench::RepetitionsFromArgs(argc, argv, 3);

  vcl::TApplication app;
  vcl::TForm* form = nullptr;
  app.CreateForm(form);
  form->SetCaption("TListBox");
  form->SetClientSize(336, 436);
  auto* listBox = new vcl::TListBox(form, 8, 8, 320, 420);
  QAbstractItemView* listBoxView = vcl::QtWidget<QAbstractItemView>(listBox);
  form->Show();

  QWidget plain;
  plain.setWindowTitle("QListWidget");
  plain.resize(336, 436);
  auto* widget = new QListWidget(&plain);
  widget->setGeometry(8, 8, 320, 420);
  plain.show();
  settle(listBoxView);
  settle(widget);

  bench::WordMaker maker(4242);
  std::vector<String> words;
  QStringList qwords;
  words.reserve(kFillEntries);
  qwords.reserve(kFillEntries);
  for (int i = 0; i < kFillEntries; ++i) {
    words.push_back(maker.Word(3, 14));
    qwords.push_back(QString::fromStdString(words.back()));
  }

  std::printf("List box benchmark (platform %s, %d repetitions, best and median shown)\n",
              qPrintable(QGuiApplication::platformName()), reps);

  // (a) One call with a million entries.
  std::vector<String> pending;
  const bench::Timing fillListBox = bench::Measure(
      reps,
      [&] {
        listBox->Clear();
        settle(listBoxView);
        pending = words;
      },
      [&] {
        listBox->Assign(std::move(pending));
        settle(listBoxView);
      });
  const int listBoxScroll = listBoxView->verticalScrollBar()->maximum();
  const qsizetype listBoxFilled = listBox->Count();
  listBox->Clear();
  settle(listBoxView);

  const bench::Timing fillWidget = bench::Measure(
      reps,
      [&] {
        widget->clear();
        settle(widget);
      },
      [&] {
        widget->addItems(qwords);
        settle(widget);
      });
  const int widgetScroll = widget->verticalScrollBar()->maximum();
  const int widgetFilled = widget->count();
  widget->clear();
  settle(widget);

  // (b) 100,000 lines one by one at the top.
  const bench::Timing insertListBox = bench::Measure(
      reps,
      [&] {
        listBox->Clear();
        settle(listBoxView);
      },
      [&] {
        for (int i = 0; i < kTopInserts; ++i) {
          listBox->InsertTop(words[static_cast<size_t>(i)]);
          if ((i + 1) % kInsertsPerEventRound == 0) QCoreApplication::processEvents();
        }
        settle(listBoxView);
      });
  const bool listBoxOrder = listBox->Count() == kTopInserts && listBox->Item(0) == words[kTopInserts - 1] &&
                            listBox->Item(kTopInserts - 1) == words[0];
  listBox->Clear();
  settle(listBoxView);

  const bench::Timing insertWidget = bench::Measure(
      reps,
      [&] {
        widget->clear();
        settle(widget);
      },
      [&] {
        for (int i = 0; i < kTopInserts; ++i) {
          widget->insertItem(0, qwords[i]);
          if ((i + 1) % kInsertsPerEventRound == 0) QCoreApplication::processEvents();
        }
        settle(widget);
      });
  const bool widgetOrder = widget->count() == kTopInserts && widget->item(0)->text() == qwords[kTopInserts - 1] &&
                           widget->item(kTopInserts - 1)->text() == qwords[0];
  widget->clear();
  settle(widget);

  std::printf("\n  %-52s %12s %12s\n", "operation", "best", "median");
  row("fill 1,000,000: TListBox::Assign", fillListBox);
  row("fill 1,000,000: QListWidget::addItems", fillWidget);
  ratio("  ratio QListWidget / TListBox", fillWidget, fillListBox);
  row("100,000 at the top: TListBox::InsertTop", insertListBox);
  row("100,000 at the top: QListWidget::insertItem(0, ...)", insertWidget);
  ratio("  ratio QListWidget / TListBox", insertWidget, insertListBox);
  std::printf(
      "\n  checks: after filling, TListBox %s entries (scroll range %d), QListWidget %s (scroll range %d);\n"
      "          after inserting at the top, the last line first: TListBox %s, QListWidget %s\n",
      bench::Grouped(static_cast<unsigned long long>(listBoxFilled)).c_str(), listBoxScroll,
      bench::Grouped(static_cast<unsigned long long>(widgetFilled)).c_str(), widgetScroll, listBoxOrder ? "yes" : "NO",
      widgetOrder ? "yes" : "NO");
  return 0;
}
