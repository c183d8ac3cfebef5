// Measures the trainer's windows, created as the program creates them, on a dictionary
// of 1,000,000 words: (a) "Nahrát slovník" until both word lists are filled and shown,
// against the floor of reading the same file with plain read(), and (b) 100,000 checks
// in a row in the learning window, the events processed after each, timed in blocks of
// 10,000 to see whether a check gets slower as the history grows. Boxes are recorded,
// never opened. It is a measurement: it exits 0 whatever the figures are, and 1 only
// when it could not measure.
//
//   QT_QPA_PLATFORM=offscreen trainer_bench [--reps N] [--checks N]
//
// --reps is the number of loads (7), --checks the number of checks (100,000), timed in
// ten blocks.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "trainer/Start.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

namespace {

const char* const kDictionaryName = "velky";
const char* const kDictionaryFile = "slovnik/velky.slv";
constexpr int kDefaultChecks = 100000;
constexpr int kBlocks = 10;
constexpr int kRightEvery = 10;  // every tenth answer is right, the others wrong

// Lets the windows handle what they postponed, paints both word lists, and handles what
// the painting posted in turn.
void repaint(vcl::TControl* list) { vcl::QtWidget<QAbstractScrollArea>(list)->viewport()->repaint(); }

// Sets the process's high-water mark back to its present resident memory.
bool resetPeak() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

void settleLists() {
  QCoreApplication::processEvents();
  repaint(trainer::Form1->ListBox1);
  repaint(trainer::Form1->ListBox2);
  QCoreApplication::processEvents();
}

int run(int reps, int checks) {
  const int block = std::max(1, checks / kBlocks);
  checks = block * kBlocks;
  bench::WorkingFolder folder("vokabo-trainer-bench");
  const store::Dictionary dictionary = bench::MakeDictionary();
  store::WriteDictionary(kDictionaryName, dictionary);
  bench::WriteBytes(store::kCatalogueFile, std::string(kDictionaryName) + "\r\n");
  const std::string bytes = bench::FileBytes(kDictionaryFile);
  const size_t lineFeeds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));

  std::vector<testsupport::Box> boxes;
  vcl::TApplication application;
  testsupport::RecordBoxes(application, boxes);
  trainer::Start(application);
  trainer::TForm1* f1 = trainer::Form1;
  trainer::TForm2* f2 = trainer::Form2;
  f1->Show();  // as Run() shows the main window
  QCoreApplication::processEvents();

  std::printf("Trainer benchmark (platform %s, %d repetitions of the load, best and median shown)\n",
              qPrintable(QGuiApplication::platformName()), reps);
  std::printf("  folder %s\n", folder.Path().c_str());
  std::printf("  dictionary \"%s\": %s words, %s bytes, %s LF bytes; catalogue names it; selected: \"%s\"\n\n",
              kDictionaryName, bench::Grouped(2ull * bench::kDictionaryPairs).c_str(),
              bench::Grouped(bytes.size()).c_str(), bench::Grouped(lineFeeds).c_str(),
              f1->ComboBox1->SelectedText().c_str());

  // (a) Loading, alternating with the floor. "Vyčistit" empties the window before each
  // load after the first, outside the clock.
  bench::Timing floor, load;
  bool loaded = false;
  long rssBeforeKb = -1, peakAfterKb = -1;
  for (int i = 0; i < reps; ++i) {
    if (i == 0) {
      // The first load's peak memory above the shown, empty window: the high-water mark
      // is set back to the resident memory first (the dictionary made for the checks
      // had raised it), and read once the lists are shown.
      QCoreApplication::processEvents();
      ::malloc_trim(0);  // freed memory of the setup given back, so that the load can't reuse it unseen
      rssBeforeKb = bench::StatusKb("VmRSS:");
      if (!resetPeak()) rssBeforeKb = -1;
    }
    if (loaded) {
      f1->Button3->Click();
      settleLists();
    }
    bench::Stopwatch clock;
    f1->Button1->Click();
    settleLists();
    load.seconds.push_back(clock.Seconds());
    if (i == 0) peakAfterKb = bench::StatusKb("VmHWM:");
    loaded = true;
    {  // after the load: the first load meets memory no floor read has held
      bench::Stopwatch clock;
      const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
      floor.seconds.push_back(clock.Seconds());
      if (r.lineFeeds != lineFeeds) throw std::runtime_error("the floor counted a different number of lines");
    }
  }
  const bool listsExact = f1->ListBox1->Count() == bench::kDictionaryPairs &&
                          f1->ListBox2->Count() == bench::kDictionaryPairs &&
                          f1->ListBox1->Items() == dictionary.Words1 && f1->ListBox2->Items() == dictionary.Words2;
  const String wordCount = f1->Label2->Caption();
  const size_t boxesAfterLoad = boxes.size();

  // (b) "Spustit", "START", then the checks, each followed by the events a real event
  // loop would handle (the refresh timer, the seconds tick, the repaints).
  f1->Button2->Click();
  QCoreApplication::processEvents();
  f2->Button1->Click();
  QCoreApplication::processEvents();
  const bool running = f2->Drill().Running() && f2->Visible();
  const String wrong = "-nespravne-";
  std::vector<double> blocks;
  bench::Stopwatch all;
  for (int b = 0; b < kBlocks; ++b) {
    bench::Stopwatch clock;
    for (int i = 0; i < block; ++i) {
      const bool right = (b * block + i) % kRightEvery == 0;
      f2->Edit1->SetText(right ? f2->Drill().Answer() : wrong);
      f2->Button3->Click();
      QCoreApplication::processEvents();
    }
    blocks.push_back(clock.Seconds());
  }
  const double allSeconds = all.Seconds();
  repaint(f2->ListBox1);
  QCoreApplication::processEvents();
  const qsizetype history = f2->ListBox1->Count();
  const String rightCount = f2->Label6->Caption(), wrongCount = f2->Label7->Caption();
  const int expectedRight = checks / kRightEvery;
  const int expectedWrong = checks - expectedRight;

  std::printf("  %-56s %12s %12s   %s\n", "operation", "best", "median", "median/floor");
  std::printf("  %-56s %12s %12s\n", "floor: read() whole file + count LF", bench::FormatSeconds(floor.Best()).c_str(),
              bench::FormatSeconds(floor.Median()).c_str());
  const double loadRatio = load.Median() / floor.Median();
  std::printf("  %s %12s %12s   %8.2fx\n",
              bench::PadRight("(a) \"Nahrát slovník\" until both lists are shown", 56).c_str(),
              bench::FormatSeconds(load.Best()).c_str(), bench::FormatSeconds(load.Median()).c_str(), loadRatio);
  std::printf("      checks: both lists hold the dictionary's words in order: %s; word count label \"%s\"\n",
              listsExact ? "yes" : "NO", wordCount.c_str());
  const double peakRatio = (peakAfterKb - rssBeforeKb) * 1024.0 / static_cast<double>(bytes.size());
  if (rssBeforeKb >= 0 && peakAfterKb >= 0)
    std::printf(
        "      peak memory of the first load: VmRSS %.1f MB with the window shown and empty, VmHWM %.1f MB\n"
        "      after it: %.1f MB more, %.2fx the file's %.1f MB\n\n",
        rssBeforeKb / 1024.0, peakAfterKb / 1024.0, (peakAfterKb - rssBeforeKb) / 1024.0, peakRatio,
        bytes.size() / 1048576.0);
  else
    std::printf("      peak memory of the first load: could not be measured (/proc/self/clear_refs)\n\n");

  std::printf(
      "  (b) %s checks in the learning window (drill running: %s), every %dth answer right,\n"
      "      events processed after each check; time of each block of %s checks:\n",
      bench::Grouped(checks).c_str(), running ? "yes" : "NO", kRightEvery, bench::Grouped(block).c_str());
  for (size_t b = 0; b < blocks.size(); ++b)
    std::printf("      checks %7s to %7s   %12s   %6.1f us per check\n", bench::Grouped(b * block + 1).c_str(),
                bench::Grouped((b + 1) * block).c_str(), bench::FormatSeconds(blocks[b]).c_str(),
                blocks[b] / block * 1e6);
  std::printf("      all %s checks: %s\n", bench::Grouped(checks).c_str(), bench::FormatSeconds(allSeconds).c_str());
  std::printf(
      "      checks: counters right %s (expected %d), wrong %s (expected %d); history %s lines "
      "(expected %s)\n",
      rightCount.c_str(), expectedRight, wrongCount.c_str(), expectedWrong,
      bench::Grouped(static_cast<unsigned long long>(history)).c_str(),
      bench::Grouped(static_cast<unsigned long long>(expectedRight + 2 * expectedWrong)).c_str());
  if (boxes.empty()) {
    std::printf("      boxes shown: none\n");
  } else {
    std::printf("      boxes shown: %zu (%zu during the loads)\n", boxes.size(), boxesAfterLoad);
    for (const testsupport::Box& b : boxes) std::printf("        %s\n", testsupport::Describe(b).c_str());
  }
  std::printf("\n");

  const double growth = blocks.back() / blocks.front();
  char figure[96];
  std::printf("  Targets\n");
  std::snprintf(figure, sizeof figure, "%.2fx (median/median)", loadRatio);
  std::printf("  %-58s %-28s %s\n", "(a) loading 1,000,000 words within 2.5x the floor", figure,
              bench::Verdict(loadRatio <= 2.5));
  if (rssBeforeKb >= 0 && peakAfterKb >= 0) {
    std::snprintf(figure, sizeof figure, "%.2fx the file", peakRatio);
    std::printf("  %-58s %-28s %s\n", "(a) its peak memory within 1.5x the file's size", figure,
                bench::Verdict(peakRatio <= 1.5));
  }
  std::snprintf(figure, sizeof figure, "%.2fx (%s / %s)", growth, bench::FormatSeconds(blocks.back()).c_str(),
                bench::FormatSeconds(blocks.front()).c_str());
  const std::string growthTarget =
      "(b) last " + bench::Grouped(block) + " checks within 1.5x the first " + bench::Grouped(block);
  std::printf("  %-58s %-28s %s\n", growthTarget.c_str(), figure, bench::Verdict(growth <= 1.5));
  std::printf("      (history after the checks: %s lines)\n",
              bench::Grouped(static_cast<unsigned long long>(history)).c_str());

  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  try {
    int checks = kDefaultChecks;
    for (int i = 1; i + 1 < argc; ++i)
      if (std::string(argv[i]) == "--checks") checks = std::max(kBlocks, std::atoi(argv[i + 1]));
    return run(bench::RepetitionsFromArgs(argc, argv, 7), checks);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "trainer_bench: %s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trainer_bench: %s\n", e.what());
  }
  return 1;
}
