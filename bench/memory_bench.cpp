// Measures the learner's memory of "Opakování" on a dictionary of 1,000,000 pairs with
// a log of 1,000,000 answers: (a) "Nahrát slovník" in the trainer's main window, made
// as the program makes it, until both lists are shown: with "Učení" chosen, with
// "Opakování" chosen and no log, and with "Opakování" chosen and the log (the memory is
// then made from the log on a thread of its own, and the line of what is due shown when
// it is ready: timed too); (b) the memory made from the log on its own, as the window
// makes it, and in two parts: the log read into answers, the memory made from those;
// (c) planning a sitting (what START does), choosing the next question (Sitting::Next)
// and recording an answer (DictionaryMemory::Record, appended to the real log); and
// (d) whole answers in the learning window: checked, recorded, the next question drawn
// and the events handled after each, as the user meets them. Boxes are recorded, never
// opened. It is a measurement: it exits 0 whatever the figures are, and 1 only when it
// could not measure.
//
//   QT_QPA_PLATFORM=offscreen memory_bench [--reps N] [--questions N]
//
// --reps is the number of loads of each kind (7), --questions the number of questions
// asked and answered in (c) and in (d) (2,000).
//
// The log: 100,000 pairs (every tenth of the dictionary), each asked in both directions
// five times over the 200 days before today (on its first day, then 1, 3, 8 and 20
// days later: 1,000,000 answers), nine answers in ten right, written in the order of
// time by AnswerLog::FormatLine into $XDG_STATE_HOME/vokabo/ of a fresh folder.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "trainer/AnswerLog.h"
#include "trainer/Clock.h"
#include "trainer/DictionaryMemory.h"
#include "trainer/Sitting.h"
#include "trainer/Start.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

namespace {

const char* const kDictionaryName = "velky";
const char* const kDictionaryFile = "slovnik/velky.slv";
constexpr int kPairs = 1000000;
constexpr int kLoggedEvery = 10;  // every tenth pair has answers
constexpr int kAnswersPerDirection = 5;
constexpr int kDaysAfterFirst[kAnswersPerDirection] = {0, 1, 3, 8, 20};
constexpr int kDefaultQuestions = 2000;

void repaint(vcl::TControl* list) { vcl::QtWidget<QAbstractScrollArea>(list)->viewport()->repaint(); }
void settleLists() {
  QCoreApplication::processEvents();
  repaint(trainer::Form1->ListBox1);
  repaint(trainer::Form1->ListBox2);
  QCoreApplication::processEvents();
}

store::Dictionary MakeDictionary() {
  bench::WordMaker maker(bench::kDictionarySeed);
  store::Dictionary d;
  d.Language1 = "Anglicky";
  d.Language2 = "Česky";
  d.Words1.reserve(kPairs);
  d.Words2.reserve(kPairs);
  for (int i = 0; i < kPairs; ++i) {
    d.Words1.push_back(maker.Word(3, 14));
    d.Words2.push_back(maker.Word(3, 14));
  }
  return d;
}

// splitmix64's mixing: the log's days and grades, the same on every run.
std::uint64_t Mix(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Writes the log of 1,000,000 answers for the dictionary as the main window shows it
// (its words as the lists hold them); returns the number of answers written.
long WriteLog(const trainer::AnswerLog& log, const std::vector<String>& words1, const std::vector<String>& words2,
              std::int32_t today) {
  struct Planned {
    std::int32_t day;
    std::uint32_t pair;
    std::uint8_t direction, step;
  };
  std::vector<Planned> plan;
  plan.reserve(static_cast<std::size_t>(kPairs / kLoggedEvery) * 2 * kAnswersPerDirection);
  for (std::uint32_t pair = 0; pair < kPairs; pair += kLoggedEvery)
    for (std::uint8_t dir = 0; dir < 2; ++dir) {
      const std::int32_t first = today - 200 + static_cast<std::int32_t>(Mix(pair * 2 + dir) % 170);
      for (std::uint8_t step = 0; step < kAnswersPerDirection; ++step)
        plan.push_back({first + kDaysAfterFirst[step], pair, dir, step});
    }
  std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.day < b.day; });
  // The first answer through the log itself (it writes the file's first line), the rest
  // in large appends of the very lines it writes.
  std::string text;
  long written = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const Planned& p = plan[i];
    trainer::LoggedAnswer a;
    a.key = trainer::PairKey(words1[p.pair], words2[p.pair]);
    a.day = p.day;
    a.place = p.pair;
    a.direction = p.direction;
    a.grade = Mix(i * 7 + 1) % 10 == 0 ? 1 : 3;
    const trainer::Moment when{
        static_cast<std::int64_t>(p.day) * 86400 + 17 * 3600 + static_cast<std::int64_t>(i % 3600), 0};
    if (i == 0) {
      if (const auto problem = log.Append(a, when)) throw std::runtime_error(*problem);
    } else {
      text += trainer::AnswerLog::FormatLine(a, when);
    }
    ++written;
  }
  const int fd = ::open(log.Path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) bench::FailSystem("open " + log.Path());
  bench::WriteAll(fd, text, log.Path().c_str());
  ::close(fd);
  return written;
}

int run(int reps, int questions) {
  bench::WorkingFolder folder("vokabo-memory-bench");
  const std::string stateWithLog = folder.Path() + "/state-log", stateEmpty = folder.Path() + "/state-empty";
  std::filesystem::create_directory(stateWithLog);
  std::filesystem::create_directory(stateEmpty);
  ::setenv("XDG_STATE_HOME", stateWithLog.c_str(), 1);
  trainer::SetClockForTests(nullptr);  // the real clock
  const std::int32_t today = trainer::Now().Day();

  {
    const store::Dictionary dictionary = MakeDictionary();
    store::WriteDictionary(kDictionaryName, dictionary);
  }
  bench::WriteBytes(store::kCatalogueFile, std::string(kDictionaryName) + "\r\n");
  const std::size_t dictionaryBytes = bench::FileBytes(kDictionaryFile).size();

  std::vector<testsupport::Box> boxes;
  vcl::TApplication application;
  testsupport::RecordBoxes(application, boxes);
  trainer::Start(application);
  trainer::TForm1* f1 = trainer::Form1;
  f1->Show();
  QCoreApplication::processEvents();

  // The words as the lists hold them, for the keys of the log.
  f1->Button1->Click();
  settleLists();
  std::vector<String> words1(static_cast<std::size_t>(kPairs)), words2(static_cast<std::size_t>(kPairs));
  for (int i = 0; i < kPairs; ++i) {
    words1[static_cast<std::size_t>(i)] = String(f1->ListBox1->Item(i));
    words2[static_cast<std::size_t>(i)] = String(f1->ListBox2->Item(i));
  }
  f1->Button3->Click();
  settleLists();
  const trainer::AnswerLog log = trainer::AnswerLog::ForDictionary(kDictionaryName);
  const long answers = WriteLog(log, words1, words2, today);
  const std::size_t logBytes = bench::FileBytes(log.Path().c_str()).size();

  std::printf("Memory benchmark (platform %s, %d loads of each kind, best and median shown)\n",
              qPrintable(QGuiApplication::platformName()), reps);
  std::printf("  folder %s\n", folder.Path().c_str());
  std::printf("  dictionary \"%s\": %s pairs, %s bytes\n", kDictionaryName, bench::Grouped(kPairs).c_str(),
              bench::Grouped(dictionaryBytes).c_str());
  std::printf("  log %s: %s answers of %s pairs in both directions, %s bytes\n\n", log.Path().c_str(),
              bench::Grouped(static_cast<unsigned long long>(answers)).c_str(),
              bench::Grouped(kPairs / kLoggedEvery).c_str(), bench::Grouped(logBytes).c_str());

  // (a) The loads, alternating: "Učení" chosen; "Opakování" with no log (an empty
  // state folder); "Opakování" with the log. "Vyčistit" before each, outside the clock.
  enum Kind { kLearning, kNoLog, kWithLog, kKinds };
  const char* const names[kKinds] = {"(a) \"Nahrát slovník\", \"Učení\" chosen",
                                     "(a) the same, \"Opakování\" chosen, no log",
                                     "(a) the same, \"Opakování\" chosen, the log"};
  bench::Timing loads[kKinds], lineShown[kKinds];
  String lines[kKinds];
  bool loaded = false;
  for (int i = 0; i < reps; ++i)
    for (int k = 0; k < kKinds; ++k) {
      if (loaded) {
        f1->Button3->Click();
        settleLists();
      }
      ::setenv("XDG_STATE_HOME", (k == kWithLog ? stateWithLog : stateEmpty).c_str(), 1);
      (k == kLearning ? f1->RadioButton1 : f1->RadioButton3)->SetChecked(true);
      QCoreApplication::processEvents();
      ::malloc_trim(0);
      bench::Stopwatch clock;
      f1->Button1->Click();
      settleLists();
      loads[k].seconds.push_back(clock.Seconds());
      loaded = true;
      if (k != kLearning) {
        // Then until the line of what is due is shown: the memory is made on a thread
        // of its own and the line follows when it is ready. The next load waits for it.
        bench::Stopwatch patience;
        while (!f1->Label5->Visible() && patience.Seconds() < 30)
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!f1->Label5->Visible()) throw std::runtime_error("the line of what is due never came");
        lineShown[k].seconds.push_back(clock.Seconds());
      }
      lines[k] = f1->Label5->Visible() ? f1->Label5->Caption() : String("(no line)");
    }
  ::setenv("XDG_STATE_HOME", stateWithLog.c_str(), 1);

  // (b) The parts of the memory's making, on the lists loaded last.
  trainer::PairWords pairs{kPairs, [f1](int i) { return std::pair{f1->ListBox1->Item(i), f1->ListBox2->Item(i)}; }};
  bench::Timing reading, making, floor, whole;
  std::size_t readAnswers = 0;
  for (int i = 0; i < reps; ++i) {
    {
      bench::Stopwatch clock;
      const bench::FloorRead r = bench::ReadFloor(log.Path().c_str());
      floor.seconds.push_back(clock.Seconds());
      if (r.lineFeeds != static_cast<std::size_t>(answers) + 1) throw std::runtime_error("the log's lines miscounted");
    }
    bench::Stopwatch clock;
    const trainer::AnswerLogContents contents = log.Read();
    reading.seconds.push_back(clock.Seconds());
    readAnswers = contents.answers.size();
    bench::Stopwatch clock2;
    trainer::DictionaryMemory memory(pairs, contents.answers, today);
    making.seconds.push_back(clock2.Seconds());
    bench::Stopwatch clock3;
    trainer::DictionaryMemory fromLog(pairs, log, today);
    whole.seconds.push_back(clock3.Seconds());
  }
  ::malloc_trim(0);
  const long rssBefore = bench::StatusKb("VmRSS:");
  auto memory = std::make_unique<trainer::DictionaryMemory>(pairs, log, today);
  const long rssAfter = bench::StatusKb("VmRSS:");

  // (c) A sitting in both directions: planned, then `questions` questions, nine in ten
  // answered right, each recorded in the log.
  bench::Timing planning, next, record;
  for (int i = 0; i < reps; ++i) {
    bench::Stopwatch clock;
    trainer::Sitting s(*memory);
    planning.seconds.push_back(clock.Seconds());
  }
  const int dueAtStart = memory->DueCount(trainer::Directions::Both);
  trainer::Sitting sitting(*memory);
  int asked = 0;
  std::optional<String> problem;
  for (int i = 0; i < questions; ++i) {
    bench::Stopwatch clock;
    const std::optional<trainer::SittingQuestion> q =
        sitting.Next(trainer::Directions::Both, [] { return rtl::Random(2) == 0 ? 0 : 1; });
    next.seconds.push_back(clock.Seconds());
    if (!q) break;
    const bool right = i % 10 != 0;
    bench::Stopwatch clock2;
    const std::optional<String> p = memory->Record(q->pair, q->direction, right, trainer::Now());
    record.seconds.push_back(clock2.Seconds());
    if (p && !problem) problem = p;
    sitting.Answered(*q, right);
    ++asked;
  }
  memory.reset();

  // (d) The learning window: "Spustit" and START with "Opakování" chosen on the loaded
  // dictionary and its log, then the answers, each followed by the events.
  trainer::TForm2* f2 = trainer::Form2;
  f1->RadioButton3->SetChecked(true);
  QCoreApplication::processEvents();
  f1->Button2->Click();
  QCoreApplication::processEvents();
  f2->Button1->Click();
  QCoreApplication::processEvents();
  const bool sitting2 = f2->Drill().Running() && f2->Visible();
  bench::Timing window;
  for (int i = 0; i < questions && f2->Drill().Running(); ++i) {
    f2->Edit1->SetText(i % 10 != 0 ? f2->Drill().Answer() : String("-nespravne-"));
    bench::Stopwatch clock;
    f2->Button3->Click();
    QCoreApplication::processEvents();
    window.seconds.push_back(clock.Seconds());
  }
  const long logLines = [&] {
    const std::string bytes = bench::FileBytes(log.Path().c_str());
    return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
  }();

  std::printf("  %-58s %12s %12s   %s\n", "operation", "best", "median", "median/\"Učení\"");
  for (int k = 0; k < kKinds; ++k)
    std::printf("  %s %12s %12s   %8.2fx\n", bench::PadRight(names[k], 58).c_str(),
                bench::FormatSeconds(loads[k].Best()).c_str(), bench::FormatSeconds(loads[k].Median()).c_str(),
                loads[k].Median() / loads[kLearning].Median());
  for (int k = 1; k < kKinds; ++k)
    std::printf("  %s %12s %12s   %8.2fx\n",
                bench::PadRight(k == kNoLog ? "(a) no log: until the line \"K opakování\" is shown"
                                            : "(a) the log: until the line \"K opakování\" is shown",
                                58)
                    .c_str(),
                bench::FormatSeconds(lineShown[k].Best()).c_str(), bench::FormatSeconds(lineShown[k].Median()).c_str(),
                lineShown[k].Median() / loads[kLearning].Median());
  for (int k = 1; k < kKinds; ++k) std::printf("      the line after it: \"%s\"\n", lines[k].c_str());
  std::printf("  %s %12s %12s\n", bench::PadRight("(b) floor: read() of the log + count LF", 58).c_str(),
              bench::FormatSeconds(floor.Best()).c_str(), bench::FormatSeconds(floor.Median()).c_str());
  std::printf("  %s %12s %12s\n",
              bench::PadRight("(b) the memory made from the log, as the window makes it", 58).c_str(),
              bench::FormatSeconds(whole.Best()).c_str(), bench::FormatSeconds(whole.Median()).c_str());
  std::printf("  %s %12s %12s\n", bench::PadRight("(b) reading the log into answers (AnswerLog::Read)", 58).c_str(),
              bench::FormatSeconds(reading.Best()).c_str(), bench::FormatSeconds(reading.Median()).c_str());
  std::printf("  %s %12s %12s\n", bench::PadRight("(b) making the memory from the answers read", 58).c_str(),
              bench::FormatSeconds(making.Best()).c_str(), bench::FormatSeconds(making.Median()).c_str());
  std::printf("      %s answers read; the memory: %.1f MB more resident memory\n", bench::Grouped(readAnswers).c_str(),
              (rssAfter - rssBefore) / 1024.0);
  std::printf("  %s %12s %12s\n", bench::PadRight("(c) planning a sitting (START)", 58).c_str(),
              bench::FormatSeconds(planning.Best()).c_str(), bench::FormatSeconds(planning.Median()).c_str());
  std::printf("      due at START in both directions: %s\n", bench::Grouped(dueAtStart).c_str());
  const auto worst = [](const bench::Timing& t) {
    return t.seconds.empty() ? 0.0 : *std::max_element(t.seconds.begin(), t.seconds.end());
  };
  std::printf("  %s %12s %12s   worst %s\n", bench::PadRight("(c) the next question (Sitting::Next)", 58).c_str(),
              bench::FormatSeconds(next.Best()).c_str(), bench::FormatSeconds(next.Median()).c_str(),
              bench::FormatSeconds(worst(next)).c_str());
  std::printf("  %s %12s %12s   worst %s\n",
              bench::PadRight("(c) recording an answer (DictionaryMemory::Record)", 58).c_str(),
              bench::FormatSeconds(record.Best()).c_str(), bench::FormatSeconds(record.Median()).c_str(),
              bench::FormatSeconds(worst(record)).c_str());
  std::printf("      %d questions asked and answered; the log now has %s lines (%s before, with its first); %s\n",
              asked, bench::Grouped(static_cast<unsigned long long>(logLines)).c_str(),
              bench::Grouped(static_cast<unsigned long long>(answers + 1)).c_str(),
              problem ? problem->c_str() : "every answer written");
  std::printf("  %s %12s %12s   worst %s\n",
              bench::PadRight("(d) an answer in the learning window until the next is shown", 58).c_str(),
              bench::FormatSeconds(window.Best()).c_str(), bench::FormatSeconds(window.Median()).c_str(),
              bench::FormatSeconds(worst(window)).c_str());
  std::printf(
      "      sitting running: %s; %zu answers; then the window's progress \"%s\", the main window's line \"%s\"\n",
      sitting2 ? "yes" : "NO", window.seconds.size(), f2->Label17->Caption().c_str(), f1->Label5->Caption().c_str());
  if (boxes.empty()) {
    std::printf("      boxes shown: none\n");
  } else {
    std::printf("      boxes shown: %zu\n", boxes.size());
    for (const testsupport::Box& b : boxes) std::printf("        %s\n", testsupport::Describe(b).c_str());
  }

  const double loadRatio = loads[kWithLog].Median() / loads[kNoLog].Median();
  char figure[96];
  std::printf("\n  Targets\n");
  std::snprintf(figure, sizeof figure, "%.2fx (%s / %s)", loadRatio,
                bench::FormatSeconds(loads[kWithLog].Median()).c_str(),
                bench::FormatSeconds(loads[kNoLog].Median()).c_str());
  std::printf("  %-58s %-28s %s\n", "(a) the load with the log at most 1.2x the load without", figure,
              bench::Verdict(loadRatio <= 1.2));
  std::snprintf(figure, sizeof figure, "%s median", bench::FormatSeconds(next.Median()).c_str());
  std::printf("  %-58s %-28s %s\n", "(c) the next question within 1 ms", figure, bench::Verdict(next.Median() <= 1e-3));
  std::snprintf(figure, sizeof figure, "%s median", bench::FormatSeconds(record.Median()).c_str());
  std::printf("  %-58s %-28s %s\n", "(c) recording an answer within 1 ms", figure,
              bench::Verdict(record.Median() <= 1e-3));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  try {
    int questions = kDefaultQuestions;
    for (int i = 1; i + 1 < argc; ++i)
      if (std::string(argv[i]) == "--questions") questions = std::max(1, std::atoi(argv[i + 1]));
    return run(bench::RepetitionsFromArgs(argc, argv, 7), questions);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "memory_bench: %s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "memory_bench: %s\n", e.what());
  }
  return 1;
}
