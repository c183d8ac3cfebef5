// Measures the real trainer program from outside, as a user meets it, under an X
// server: a fresh trainer process for each run, started in a folder whose catalogue
// names one dictionary of 1,000,000 words; a click on "Nahrát slovník" (xdotool), and
// the time until both word lists are drawn with words in them, seen by reading the
// screen's pixels; the trainer's memory before the click (the window shown) and its peak
// after. Beside it, the floor: the same click in a folder whose dictionary has two words
// (what a click costs until two lists are drawn, whatever the dictionary) plus reading
// the big dictionary's file and counting its lines (read() into fresh memory), timed
// here. The two trainers run in turn. With --empty-window, an empty Qt window (bench's
// empty_window, of the same title) is started after them in each run, and its memory
// once shown is read too: the trainer's peak after the load is set against it as well.
//
//   trainer_probe --dictionary FOLDER        writes FOLDER/velky/slovnik with the big
//                                            dictionary and FOLDER/maly/slovnik with the
//                                            small one
//   trainer_probe TRAINER FOLDER [--reps N] [--empty-window EMPTY_WINDOW]
//                                            measures N runs of each, 10 by default
//                                            (DISPLAY set)
//
// bench/trainer_outside.sh runs it under Xvfb, with and without a window manager.

#include <QGuiApplication>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/XProbe.h"
#include "store/Store.h"

namespace {

const char* const kTitle = "^Vokabo 3\\.0$";
// Client-area places of the controls, as the form sets them: "Nahrát slovník" at
// 192,16 (121x25) in the group box at 0,0; the word lists at 8,16 (161x153) in the group
// boxes at 8,16 and 192,16 of the group box at 0,56.
const QRect kLoad(192, 16, 121, 25);
const QRect kList1(16, 88, 161, 153);
const QRect kList2(200, 88, 161, 153);

struct Run {
  double load = -1;
  long shownKb = -1, peakKb = -1;
};

Run measureOnce(const QString& trainer, const QString& folder) {
  Run r;
  QProcess program;
  program.setWorkingDirectory(folder);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(trainer, {});
  if (!program.waitForStarted()) return r;
  const std::optional<bench::Window> window = bench::waitForWindow(kTitle, 20000);
  if (window) {
    QThread::msleep(500);  // drawn and idle
    const QPoint button = bench::centre(*window, kLoad);
    bench::run({"mousemove", QString::number(button.x()), QString::number(button.y())});
    QThread::msleep(200);
    r.shownKb = bench::peakKb(program.processId());
    // Words on a white ground in both lists.
    auto drawn = [](const QRect& rect) {
      const bench::Pixels p = bench::count(bench::grab(rect));
      return p.dark > 20 && p.light > p.all / 2;
    };
    r.load = bench::timeUntil({"click", "1"}, [&] {
      return drawn(kList1.translated(window->origin)) && drawn(kList2.translated(window->origin));
    });
    QThread::msleep(100);
    r.peakKb = bench::peakKb(program.processId());
  }
  program.terminate();
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
  }
  return r;
}

// The memory (VmHWM) of a program shown and idle, in kB; -1 when its window never came.
long shownKb(const QString& path, const QString& folder) {
  QProcess program;
  program.setWorkingDirectory(folder);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(path, {});
  if (!program.waitForStarted()) return -1;
  long kb = -1;
  if (bench::waitForWindow(kTitle, 20000)) {
    QThread::msleep(700);  // drawn and idle, as the trainer before its click
    kb = bench::peakKb(program.processId());
  }
  program.terminate();
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
  }
  return kb;
}

int measure(const QString& trainer, const QString& folder, int runs, const QString& emptyWindow) {
  const QString big = folder + "/velky", small = folder + "/maly";
  const std::string file = big.toStdString() + "/slovnik/velky.slv";
  const size_t fileBytes = bench::FileBytes(file.c_str()).size();
  bench::Timing load, click, floorRead;
  long above = 0, aboveEmpty = 0, emptyKb = 0;
  int complete = 0;
  for (int i = 0; i < runs; ++i) {
    const Run r = measureOnce(trainer, big);
    const Run s = measureOnce(trainer, small);
    bench::Stopwatch clock;
    const bench::FloorRead f = bench::ReadFloor(file.c_str());
    const double read = clock.Seconds();
    const long empty = emptyWindow.isEmpty() ? -1 : shownKb(emptyWindow, small);
    std::printf(
        "  run %2d: load %.1f ms, peak %.1f MB above the shown window; two words %.1f ms; read %.1f ms (%zu LF)\n",
        i + 1, r.load, (r.peakKb - r.shownKb) / 1024.0, s.load, read * 1e3, f.lineFeeds);
    std::fflush(stdout);
    if (r.load < 0 || s.load < 0) continue;
    ++complete;
    load.seconds.push_back(r.load / 1e3);
    click.seconds.push_back(s.load / 1e3);
    floorRead.seconds.push_back(read);
    above = std::max(above, r.peakKb - r.shownKb);
    if (empty > 0) {
      aboveEmpty = std::max(aboveEmpty, r.peakKb - empty);
      emptyKb = std::max(emptyKb, empty);
      std::printf("          the trainer shown %.1f MB, an empty Qt window shown %.1f MB\n", r.shownKb / 1024.0,
                  empty / 1024.0);
    }
  }
  if (complete == 0) {
    std::fprintf(stderr, "trainer_probe: no run completed\n");
    return 1;
  }
  const double floor = click.Median() + floorRead.Median();
  std::printf("\n  %d of %d runs complete          %36s %13s %13s\n", complete, runs, "median", "best", "worst");
  bench::PrintRow("\"Nahrát slovník\" until both lists are drawn", load, "");
  bench::PrintRow("the same with a dictionary of two words", click, "");
  bench::PrintRow("read() of the big file, its LF bytes counted", floorRead, "");
  std::printf("  floor: the click of two words + the read: %.1f ms; the load %.2fx the floor (goal 2.5x)\n",
              floor * 1e3, load.Median() / floor);
  std::printf(
      "  trainer's peak memory above the shown window, largest of the runs: %.1f MB, %.2fx the file (goal 1.5x)\n",
      above / 1024.0, above * 1024.0 / double(fileBytes));
  if (emptyKb > 0)
    std::printf(
        "  the same above an empty Qt window's (at most %.1f MB), largest of the runs: %.1f MB, %.2fx the file (goal "
        "1.5x)\n",
        emptyKb / 1024.0, aboveEmpty / 1024.0, aboveEmpty * 1024.0 / double(fileBytes));
  return 0;
}

int makeDictionaries(const QString& folder) {
  const std::string path = folder.toStdString();
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::create_directories(path + "/velky/slovnik");
  std::filesystem::current_path(path + "/velky");
  store::WriteDictionary("velky", bench::MakeDictionary());
  bench::WriteBytes(store::kCatalogueFile, "velky\r\n");
  std::filesystem::create_directories(path + "/maly/slovnik");
  std::filesystem::current_path(path + "/maly");
  store::Dictionary d;
  d.Language1 = "Anglicky";
  d.Language2 = "Česky";
  d.Words1 = {"dog"};
  d.Words2 = {"pes"};
  store::WriteDictionary("maly", d);
  bench::WriteBytes(store::kCatalogueFile, "maly\r\n");
  std::filesystem::current_path(old);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--dictionary") return makeDictionaries(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3) {
      QGuiApplication app(argc, argv);
      QString emptyWindow;
      for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--empty-window") emptyWindow = QString::fromLocal8Bit(argv[i + 1]);
      return measure(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                     bench::RepetitionsFromArgs(argc, argv, 10), emptyWindow);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trainer_probe: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: trainer_probe --dictionary FOLDER | trainer_probe TRAINER FOLDER [--reps N] [--empty-window "
               "EMPTY_WINDOW]\n");
  return 2;
}
