// Measures the real editor program from outside, as a user meets it, under an X
// server: a fresh editor process for each run, started in a folder whose catalogue
// names one dictionary of 1,000,000 words; a click on "Pokračovat" (xdotool), and the
// time until the editing window is on screen with text drawn in both word fields,
// seen by reading the screen's pixels every few milliseconds. Then, in the first word
// field: Ctrl+End at once until the field's last lines are drawn (and Ctrl+Home back),
// Ctrl+A until the selection is drawn, Ctrl+A then Delete until the field is
// drawn empty, Ctrl+Z until the words are back, and a letter typed at the top until
// the first line changes; Ctrl+Z again takes the letter back, and "Uložit úpravy"
// until the information box is drawn in the middle of the screen, after which the
// saved file is compared with the original, byte for byte. The editor's peak memory
// (VmHWM) is read from /proc before it ends. Each time runs from starting xdotool for the click or the keys, and
// the screen is read from then on (not only once xdotool has ended, which for a click
// takes it about 100 ms more); a whole xdotool run for one key is timed too and
// printed, as a bound of what starting it adds. Windows are found with xdotool and
// placed with xwininfo.
//
//   editor_probe --dictionary FOLDER [--long-lines]
//                                            writes FOLDER/slovnik with the dictionary;
//                                            with --long-lines every 1,000th word of the
//                                            first language is a phrase wider than the
//                                            field (500 lines of 500,000)
//   editor_probe --two-words FOLDER          writes FOLDER/slovnik with a dictionary of two words
//   editor_probe EDITOR FOLDER [--reps N] [--two-words SMALL]
//                                            measures N runs, 10 by default (DISPLAY set);
//                                            with SMALL, each run is followed by one on
//                                            the two-word dictionary in SMALL: opened and
//                                            saved, the keys left out
//
// After each run on the big dictionary the probe writes its bytes itself, as the floor
// of saving: write() into a new file in the same folder, fsync, rename (then removed),
// right after the editor has ended and its memory is freed, and once more after 5 s
// idle; what a write costs depends on the pages the kernel has free. The floor of the
// save until its box is drawn is that write plus the two-word save until its box.
//
// bench/editor_outside.sh runs it under Xvfb, with and without a window manager.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/XProbe.h"
#include "store/Store.h"

namespace {

using bench::centre;
using bench::clickAt;
using bench::count;
using bench::differing;
using bench::findWindow;
using bench::grab;
using bench::peakKb;
using bench::Pixels;
using bench::run;
using bench::timeUntil;
using bench::waitForWindow;
using bench::Window;

const char* const kStartTitle = "^Vokabo 3\\.0 - Editor slovníků$";
const char* const kEditTitle = "^Vokabo 3\\.0 - Editace slovníku$";
const char* const kBoxTitle = "^Vokabo 3\\.0 - Editor slovníku$";  // the application title
const char* const kDictionaryFile = "slovnik/velky.slv";

// Client-area places of the controls, as the forms set them: "Pokračovat" at 8,64
// (345x25) in the group box at 0,0; the word fields at 8,64 and 176,64 (161x297) in
// the group box at 8,64; "Uložit úpravy" at 240,32 (113x25).
const QRect kContinue(8, 64, 345, 25);
const QRect kMemo1(16, 128, 161, 297);
const QRect kMemo2(184, 128, 161, 297);
const QRect kSave(240, 32, 113, 25);
// The screen xvfb-run is given by editor_outside.sh.
const int kScreenWidth = 1024, kScreenHeight = 768;

struct Run {
  double open = -1, toEnd = -1, selectAll = -1, selectAllDelete = -1, undo = -1, typeTop = -1, save = -1, xdotool = -1;
  double writeAfterFree = -1, writeAfterIdle = -1;
  long peakKb = -1;
  bool identical = false;
};

// write() of the bytes into a new file beside the dictionary, fsync, rename; in ms.
double writeFloor(const QString& folder, const std::string& bytes) {
  const std::string temp = folder.toStdString() + "/slovnik/.floor.tmp",
                    done = folder.toStdString() + "/slovnik/.floor";
  QElapsedTimer t;
  t.start();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    ok = n > 0;
    at += ok ? static_cast<size_t>(n) : 0;
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ::rename(temp.c_str(), done.c_str()) == 0 && ok;
  const double ms = t.nsecsElapsed() / 1e6;
  ::unlink(done.c_str());
  return ok ? ms : -1;
}

// A run on a dictionary of a few words (`few`): opened and saved, without the keys.
Run measureOnce(const QString& editor, const QString& folder, const std::string& original, bool few) {
  Run r;
  QProcess program;
  program.setWorkingDirectory(folder);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(editor, {});
  if (!program.waitForStarted()) return r;
  const std::optional<Window> start = waitForWindow(kStartTitle, 20000);
  if (!start) return r;
  QThread::msleep(500);  // drawn and idle
  const QPoint button = centre(*start, kContinue);
  run({"mousemove", QString::number(button.x()), QString::number(button.y())});
  QThread::msleep(200);

  // "Pokračovat" until the editing window shows text in both word fields: words on a
  // white ground (a window mapped but not yet drawn shows the black screen behind it).
  std::optional<Window> edit;
  auto drawn = [few](const QRect& r) {
    const Pixels p = count(grab(r));
    return p.dark > (few ? 20 : 100) && p.light > p.all / 2;
  };
  r.open = timeUntil({"click", "1"}, [&] {
    if (!edit) edit = findWindow(kEditTitle);
    return edit && drawn(kMemo1.translated(edit->origin)) && drawn(kMemo2.translated(edit->origin));
  });
  if (!edit) return r;
  r.peakKb = peakKb(program.processId());

  const QRect memo = kMemo1.translated(edit->origin);
  if (few) {
    QThread::msleep(300);
    r.toEnd = r.selectAll = r.selectAllDelete = r.undo = r.typeTop = r.xdotool = 0;
  } else {
    run(clickAt(memo.center()));  // the keyboard into the first word field
    QThread::msleep(300);
    QElapsedTimer x;
    x.start();
    run({"key", "--delay", "0", "ctrl+Home"});
    r.xdotool = x.nsecsElapsed() / 1e6;
    QThread::msleep(50);  // soon after opening: a wrapping field is still laying out its lines

    const QImage top = grab(memo);
    r.toEnd = timeUntil({"key", "--delay", "0", "ctrl+End"}, [&] { return differing(top, grab(memo)) > 200; });
    run({"key", "--delay", "0", "ctrl+Home"});
    QThread::msleep(300);

    r.selectAll = timeUntil({"key", "--delay", "0", "ctrl+a"}, [&] { return count(grab(memo)).highlight > 500; });
    QThread::msleep(300);
    r.selectAllDelete = timeUntil({"key", "--delay", "0", "ctrl+a", "Delete"}, [&] {
      const Pixels p = count(grab(memo));
      return p.dark < 30 && p.highlight < 30 && p.light > p.all / 2;
    });
    QThread::msleep(300);
    r.undo = timeUntil({"key", "--delay", "0", "ctrl+z"}, [&] {
      const Pixels p = count(grab(memo));
      return p.dark > 100 && p.highlight < 30;  // the words back, nothing selected
    });
    QThread::msleep(300);
    run({"key", "--delay", "0", "ctrl+Home"});
    QThread::msleep(700);  // past a blink of the caret
    const QRect firstLine(memo.x(), memo.y(), memo.width(), 20);
    const QImage before = grab(firstLine);
    r.typeTop = timeUntil({"key", "--delay", "0", "x"}, [&] { return differing(before, grab(firstLine)) > 40; });
    QThread::msleep(300);
    run({"key", "--delay", "0", "ctrl+z"});
    QThread::msleep(300);
  }

  // "Uložit úpravy" until the information box is drawn: the box opens centred on the
  // screen, so the middle of the screen changes. (Asking xdotool for the box's window
  // at every look took longer than the box itself.) Then the box must be there.
  const QRect middle(kScreenWidth / 2 - 60, kScreenHeight / 2 - 15, 120, 30);
  const QImage behind = grab(middle);
  r.save = timeUntil(clickAt(centre(*edit, kSave)), [&] { return differing(behind, grab(middle)) > 300; });
  if (!waitForWindow(kBoxTitle, 5000)) r.save = -1;
  r.peakKb = std::max(r.peakKb, peakKb(program.processId()));
  r.identical = bench::FileBytes((folder.toStdString() + "/" + kDictionaryFile).c_str()) == original;
  run({"key", "--delay", "0", "Return"});  // closes the box; the editor ends
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
  }
  if (!r.identical) bench::WriteBytes((folder.toStdString() + "/" + kDictionaryFile).c_str(), original);
  if (!few) {
    r.writeAfterFree = writeFloor(folder, original);
    QThread::sleep(5);
    r.writeAfterIdle = writeFloor(folder, original);
  }
  return r;
}

int measure(const QString& editor, const QString& folder, int runs, const QString& small) {
  const std::string original = bench::FileBytes((folder.toStdString() + "/" + kDictionaryFile).c_str());
  const std::string smallOriginal =
      small.isEmpty() ? std::string() : bench::FileBytes((small.toStdString() + "/" + kDictionaryFile).c_str());
  bench::Timing open, toEnd, selectAll, selectAllDelete, undo, typeTop, save, xdotool, afterFree, afterIdle, smallSave;
  long peak = 0;
  int identical = 0, complete = 0;
  for (int i = 0; i < runs; ++i) {
    if (!small.isEmpty()) {
      const Run s = measureOnce(editor, small, smallOriginal, true);
      std::printf("  run %2d, two words: open %.0f ms, save %.0f ms; saved file %s\n", i + 1, s.open, s.save,
                  s.identical ? "identical" : "DIFFERENT");
      if (s.open >= 0 && s.save >= 0) smallSave.seconds.push_back(s.save / 1e3);
    }
    const Run r = measureOnce(editor, folder, original, false);
    std::printf(
        "  run %2d: open %.0f ms, Ctrl+End %.0f, Ctrl+A %.0f, Ctrl+A Delete %.0f, Ctrl+Z %.0f, letter %.0f, save %.0f "
        "ms;"
        " peak %.1f MB; saved file %s; the probe's write %.0f ms just after, %.0f ms after 5 s\n",
        i + 1, r.open, r.toEnd, r.selectAll, r.selectAllDelete, r.undo, r.typeTop, r.save, r.peakKb / 1024.0,
        r.identical ? "identical" : "DIFFERENT", r.writeAfterFree, r.writeAfterIdle);
    std::fflush(stdout);
    if (r.open < 0 || r.toEnd < 0 || r.selectAll < 0 || r.selectAllDelete < 0 || r.undo < 0 || r.typeTop < 0 ||
        r.save < 0)
      continue;
    ++complete;
    open.seconds.push_back(r.open / 1e3);
    toEnd.seconds.push_back(r.toEnd / 1e3);
    selectAll.seconds.push_back(r.selectAll / 1e3);
    selectAllDelete.seconds.push_back(r.selectAllDelete / 1e3);
    undo.seconds.push_back(r.undo / 1e3);
    typeTop.seconds.push_back(r.typeTop / 1e3);
    save.seconds.push_back(r.save / 1e3);
    xdotool.seconds.push_back(r.xdotool / 1e3);
    if (r.writeAfterFree >= 0) afterFree.seconds.push_back(r.writeAfterFree / 1e3);
    if (r.writeAfterIdle >= 0) afterIdle.seconds.push_back(r.writeAfterIdle / 1e3);
    peak = std::max(peak, r.peakKb);
    identical += r.identical;
  }
  if (complete == 0) {
    std::fprintf(stderr, "editor_probe: no run completed\n");
    return 1;
  }
  std::printf("\n  %d of %d runs complete          %36s %13s %13s\n", complete, runs, "median", "best", "worst");
  bench::PrintRow("\"Pokračovat\" until both word fields are drawn", open, "goal 1000 ms");
  bench::PrintRow("Ctrl+End at once until the last lines are drawn", toEnd, "goal 100 ms");
  bench::PrintRow("Ctrl+A until the selection is drawn", selectAll, "goal 100 ms");
  bench::PrintRow("Ctrl+A, Delete until the field is drawn empty", selectAllDelete, "goal 100 ms");
  bench::PrintRow("Ctrl+Z until the words are drawn again", undo, "goal 100 ms");
  bench::PrintRow("a letter at the top until the first line changes", typeTop, "goal 100 ms");
  bench::PrintRow("\"Uložit úpravy\" (unchanged) until the box is drawn", save, "goal 300 ms");
  bench::PrintRow("of each: xdotool alone (a key)", xdotool, "");
  if (!afterFree.seconds.empty() && !afterIdle.seconds.empty()) {
    bench::PrintRow("floor: write + fsync + rename, just after the editor", afterFree, "");
    bench::PrintRow("the same after 5 s idle", afterIdle, "");
  }
  if (!smallSave.seconds.empty()) {
    bench::PrintRow("the save of a two-word dictionary until its box", smallSave, "");
    if (!afterFree.seconds.empty() && !afterIdle.seconds.empty()) {
      const double box = smallSave.Median(), s = save.Median();
      std::printf("  the save against write + box: %.2fx (the write just after), %.2fx (after 5 s idle); goal 1.5x\n",
                  s / (afterFree.Median() + box), s / (afterIdle.Median() + box));
    }
  }
  std::printf("  editor's peak memory (VmHWM), largest of the runs: %.1f MB (goal 150 MB)\n", peak / 1024.0);
  std::printf("  saved file byte-identical to the original: %d of %d runs\n", identical, complete);
  return 0;
}

int makeTwoWords(const QString& folder) {
  const std::string path = folder.toStdString();
  std::filesystem::create_directories(path + "/slovnik");
  bench::WriteBytes((path + "/" + kDictionaryFile).c_str(), "Anglicky\r\ndog\r\n---\r\nCesky\r\npes\r\n---\r\n");
  bench::WriteBytes((path + "/" + store::kCatalogueFile).c_str(), "velky\r\n");
  return 0;
}

int makeDictionary(const QString& folder, bool longLines) {
  const std::string path = folder.toStdString();
  std::filesystem::create_directories(path + "/slovnik");
  std::filesystem::current_path(path);
  store::Dictionary d = bench::MakeDictionary();
  if (longLines) {
    for (size_t i = 500; i < d.Words1.size(); i += 1000) {
      String phrase = d.Words1[i];
      for (size_t k = 1; k <= 5; ++k) phrase += " " + d.Words1[i - k];
      d.Words1[i] = phrase;  // six words, about 50 letters: wider than the field
    }
  }
  store::WriteDictionary("velky", d);
  bench::WriteBytes(store::kCatalogueFile, "velky\r\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if ((argc == 3 || (argc == 4 && std::string(argv[3]) == "--long-lines")) && std::string(argv[1]) == "--dictionary")
      return makeDictionary(QString::fromLocal8Bit(argv[2]), argc == 4);
    if (argc == 3 && std::string(argv[1]) == "--two-words") return makeTwoWords(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3) {
      QGuiApplication app(argc, argv);
      QString small;
      for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--two-words") small = QString::fromLocal8Bit(argv[i + 1]);
      return measure(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                     bench::RepetitionsFromArgs(argc, argv, 10), small);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "editor_probe: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: editor_probe --dictionary FOLDER [--long-lines] | editor_probe --two-words FOLDER |\n"
               "       editor_probe EDITOR FOLDER [--reps N] [--two-words SMALL]\n");
  return 2;
}
