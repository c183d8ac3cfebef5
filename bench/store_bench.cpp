// Measures the store on a large dictionary folder in a temporary working directory:
// reading and writing a dictionary of 1,000,000 words, reading a catalogue of 100,000
// names and adding one name to it, beside the floor of reading the same dictionary
// file with plain read(). The peak memory of a read is taken in a freshly started
// child process. Prints the figures and the targets; it is a measurement, so it exits
// 0 whatever the figures are (and 1 only when it could not measure at all).
//
//   store_bench [--reps N]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/Words.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"

namespace {

const int kPairs = bench::kDictionaryPairs;  // 1,000,000 words
constexpr int kCatalogueNames = 100000;
const char* const kDictionaryName = "velky";  // slovnik/velky.slv
const char* const kDictionaryFile = "slovnik/velky.slv";

// The sorted names, as catalogue bytes: "Xxxx - yyyy N" CR LF, N making each unique.
std::string makeCatalogueBytes() {
  bench::WordMaker maker(77);
  std::vector<String> names;
  names.reserve(kCatalogueNames);
  for (int i = 0; i < kCatalogueNames; ++i)
    names.push_back(bench::WordMaker::Capitalized(maker.Word(3, 10)) + " - " + maker.Word(3, 12) + " " +
                    std::to_string(i));
  rtl::SortLikeSortedList(names);
  std::string bytes;
  for (const String& n : names) bytes += n + "\r\n";
  return bytes;
}

// The floor of a safe write: the same bytes to a new file, synced, renamed over.
void writeFloor(const std::string& bytes) {
  const char* temp = "slovnik/.floor-write";
  int fd = ::open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) bench::FailSystem(std::string("open ") + temp);
  bench::WriteAll(fd, bytes, temp);
  if (::fsync(fd) != 0) bench::FailSystem(std::string("fsync ") + temp);
  if (::close(fd) != 0) bench::FailSystem(std::string("close ") + temp);
  if (::rename(temp, "slovnik/velky-floor.slv") != 0) bench::FailSystem(std::string("rename ") + temp);
}

// ---- a first read in a freshly started child process ----
// The child has its own address space from exec on, so its resident memory before the
// read and its high-water mark after it belong to this one read, and the time is that of
// the first read a program makes, on memory it never touched before.

// What a child reads: the floor, the store's word lists (a string per word), or the
// store's one text with an offset per word (as the trainer loads it).
enum class Reader { Floor, Words, Lines };
const char* const kReaderNames[] = {"floor", "words", "lines"};

// In the child: one read, reported on the pipe as "VmRSS-before VmHWM-after lines
// seconds".
int runFreshChild(int fd, Reader reader) {
  const long before = bench::StatusKb("VmRSS:");
  try {
    size_t lines = 0;
    long peakKb = 0;
    double seconds = 0;
    if (reader == Reader::Floor) {
      bench::Stopwatch clock;
      const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
      seconds = clock.Seconds();
      lines = r.lineFeeds;
      peakKb = bench::StatusKb("VmHWM:");
    } else if (reader == Reader::Words) {
      bench::Stopwatch clock;
      const store::Dictionary d = store::ReadDictionary(kDictionaryName);
      seconds = clock.Seconds();
      lines = d.Words1.size() + d.Words2.size();
      peakKb = bench::StatusKb("VmHWM:");
    } else {
      bench::Stopwatch clock;
      const store::DictionaryLines d = store::ReadDictionaryLines(kDictionaryName);
      seconds = clock.Seconds();
      lines = d.Words1.size() + d.Words2.size();
      peakKb = bench::StatusKb("VmHWM:");
    }
    dprintf(fd, "%ld %ld %zu %.9f\n", before, peakKb, lines, seconds);
  } catch (const std::exception& e) {
    dprintf(fd, "error %s\n", e.what());
    return 1;
  }
  return 0;
}

struct FreshRead {
  long baselineKb = 0;  // the child's VmRSS just before the read
  long peakKb = 0;      // its VmHWM just after the read
  long maxrssKb = 0;    // its ru_maxrss, from wait4
  size_t lines = 0;
  double seconds = 0;
  std::string error;
  long DeltaKb() const { return peakKb - baselineKb; }
};

FreshRead readInFreshProcess(Reader reader) {
  FreshRead r;
  int p[2];
  if (::pipe(p) != 0) bench::FailSystem("pipe");
  const std::string fdArg = std::to_string(p[1]);
  pid_t pid = ::fork();
  if (pid < 0) bench::FailSystem("fork");
  if (pid == 0) {
    ::close(p[0]);
    ::execl("/proc/self/exe", "store_bench", "--fresh-child", fdArg.c_str(), kReaderNames[static_cast<int>(reader)],
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(p[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(p[0]);
  int status = 0;
  struct rusage ru {};
  while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  r.maxrssKb = ru.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(out.c_str(), "%ld %ld %zu %lf", &r.baselineKb, &r.peakKb, &r.lines, &r.seconds) != 4)
    r.error = out.empty() ? "child failed" : out;
  return r;
}

// ---- report ----

void row(const char* what, const bench::Timing& t, const bench::Timing* floor) {
  std::printf("  %-46s %12s %12s", what, bench::FormatSeconds(t.Best()).c_str(),
              bench::FormatSeconds(t.Median()).c_str());
  if (floor) std::printf("   %6.2fx", t.Median() / floor->Median());
  std::printf("\n");
}

int run(int reps) {
  rtl::SetCollationLocale(QLocale(QLocale::Czech, QLocale::Czechia));
  bench::WorkingFolder folder;

  // Setup, untimed: the dictionary written once by the store, the catalogue as bytes.
  {
    store::Dictionary d = bench::MakeDictionary();
    store::WriteDictionary(kDictionaryName, d);
  }
  const std::string catalogueBytes = makeCatalogueBytes();
  bench::WriteBytes(store::kCatalogueFile, catalogueBytes);
  const std::string dictionaryBytes = bench::FileBytes(kDictionaryFile);
  const size_t lineFeeds = static_cast<size_t>(std::count(dictionaryBytes.begin(), dictionaryBytes.end(), '\n'));

  std::printf("Vokabo store benchmark\n");
  std::printf("  folder %s, collation cs_CZ, %d repetitions (best and median shown)\n", folder.Path().c_str(), reps);
  std::printf("  dictionary: %s words, %s bytes (%.1f MB), %s LF bytes; catalogue: %s names, %s bytes\n",
              bench::Grouped(2ull * kPairs).c_str(), bench::Grouped(dictionaryBytes.size()).c_str(),
              dictionaryBytes.size() / 1e6, bench::Grouped(lineFeeds).c_str(), bench::Grouped(kCatalogueNames).c_str(),
              bench::Grouped(catalogueBytes.size()).c_str());
  std::printf("  the files are in the page cache: reads measure the program, not the disk\n\n");

  // First reads in fresh processes, the floor's and the store's alternately; the
  // largest memory figure of the store's reads is the one reported.
  bench::Timing freshFloor, freshStore, freshLines;
  FreshRead peak, peakLines, peakFloor;
  for (int i = 0; i < reps; ++i) {
    FreshRead f = readInFreshProcess(Reader::Floor);
    FreshRead r = readInFreshProcess(Reader::Words);
    FreshRead l = readInFreshProcess(Reader::Lines);
    if (!f.error.empty() || !r.error.empty() || !l.error.empty()) {
      peak.error = !f.error.empty() ? f.error : !r.error.empty() ? r.error : l.error;
      break;
    }
    freshFloor.seconds.push_back(f.seconds);
    freshStore.seconds.push_back(r.seconds);
    freshLines.seconds.push_back(l.seconds);
    if (r.DeltaKb() > peak.DeltaKb()) peak = r;
    if (l.DeltaKb() > peakLines.DeltaKb()) peakLines = l;
    if (f.DeltaKb() > peakFloor.DeltaKb()) peakFloor = f;
  }

  // Reading: the floor and the store, alternately, so that both see the same machine.
  bench::Timing floorRead, storeRead;
  store::Dictionary readBack;
  for (int i = 0; i < reps; ++i) {
    {
      bench::Stopwatch clock;
      const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
      floorRead.seconds.push_back(clock.Seconds());
      if (r.lineFeeds != lineFeeds) throw std::runtime_error("floor read counted a different number of lines");
    }
    readBack = store::Dictionary();
    bench::Stopwatch clock;
    store::Dictionary d = store::ReadDictionary(kDictionaryName);
    storeRead.seconds.push_back(clock.Seconds());
    readBack = std::move(d);  // freed outside the clock
  }
  const store::Dictionary generated = bench::MakeDictionary();
  const bool readExact = readBack == generated;

  // The same as one text with an offset per word, alternately with the floor again.
  bench::Timing floorRead2, linesRead;
  store::DictionaryLines linesBack;
  for (int i = 0; i < reps; ++i) {
    {
      bench::Stopwatch clock;
      const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
      floorRead2.seconds.push_back(clock.Seconds());
    }
    linesBack = store::DictionaryLines();
    bench::Stopwatch clock;
    store::DictionaryLines d = store::ReadDictionaryLines(kDictionaryName);
    linesRead.seconds.push_back(clock.Seconds());
    linesBack = std::move(d);
  }
  const bool linesExact = linesBack.Language1 == generated.Language1 && linesBack.Language2 == generated.Language2 &&
                          linesBack.Words1.ToVector() == generated.Words1 &&
                          linesBack.Words2.ToVector() == generated.Words2;

  // Writing: the store, each record in turn, alternately with the floor of a safe write
  // of the same bytes; whether the record's write gave the file's bytes back.
  auto alternately = [&](bench::Timing& floor, bench::Timing& store, const std::function<void()>& write) {
    for (int i = 0; i < reps; ++i) {
      {
        bench::Stopwatch clock;
        writeFloor(dictionaryBytes);
        floor.seconds.push_back(clock.Seconds());
      }
      bench::Stopwatch clock;
      write();
      store.seconds.push_back(clock.Seconds());
    }
    return bench::FileBytes(kDictionaryFile) == dictionaryBytes;
  };
  bench::Timing floorWrite, storeWrite, floorWrite2, linesWrite, floorWrite3, textWrite;
  const bool writeExact =
      alternately(floorWrite, storeWrite, [&] { store::WriteDictionary(kDictionaryName, readBack); });
  const bool linesWriteExact =
      alternately(floorWrite2, linesWrite, [&] { store::WriteDictionaryLines(kDictionaryName, linesBack); });
  // The editor's record: each word list as one text of LF-ended words.
  const store::DictionaryText asText = store::ReadDictionaryText(kDictionaryName);
  const bool textWriteExact =
      alternately(floorWrite3, textWrite, [&] { store::WriteDictionaryText(kDictionaryName, asText); });

  // The catalogue.
  store::Catalogue catalogue;
  const bench::Timing readCatalogue = bench::Measure(
      reps, [&] { store::Catalogue().swap(catalogue); }, [&] { catalogue = store::ReadCatalogue(); });
  const size_t catalogueCount = catalogue.size();

  std::vector<String> names = store::ReadCatalogue(), toSort;
  const bench::Timing sortNames = bench::Measure(
      reps, [&] { toSort = names; }, [&] { rtl::SortLikeSortedList(toSort); });

  const String newName = "Nový slovník - zvířata";
  const bench::Timing addToCatalogue = bench::Measure(
      reps, [&] { bench::WriteBytes(store::kCatalogueFile, catalogueBytes); }, [&] { store::AddToCatalogue(newName); });
  const store::Catalogue after = store::ReadCatalogue();
  const bool addedOnce =
      after.size() == static_cast<size_t>(kCatalogueNames) + 1 && std::count(after.begin(), after.end(), newName) == 1;

  std::printf("  %-46s %12s %12s   %s\n", "operation", "best", "median", "median/floor");
  std::printf("  repeated in this process:\n");
  row("floor: read() whole file + count LF", floorRead, nullptr);
  row("store::ReadDictionary (1,000,000 words)", storeRead, &floorRead);
  row("floor: write() + fsync + rename, same bytes", floorWrite, nullptr);
  row("store::WriteDictionary (1,000,000 words)", storeWrite, &floorWrite);
  row("floor: read() whole file + count LF, again", floorRead2, nullptr);
  row("store::ReadDictionaryLines (one text)", linesRead, &floorRead2);
  row("floor: write() + fsync + rename, again", floorWrite2, nullptr);
  row("store::WriteDictionaryLines (one text)", linesWrite, &floorWrite2);
  row("floor: write() + fsync + rename, once more", floorWrite3, nullptr);
  row("store::WriteDictionaryText (the editor's)", textWrite, &floorWrite3);
  row("store::ReadCatalogue (100,000 names)", readCatalogue, nullptr);
  row("store::AddToCatalogue (100,000 names)", addToCatalogue, nullptr);
  row("  part of it: SortLikeSortedList alone", sortNames, nullptr);
  if (peak.error.empty()) {
    std::printf("  first read in a freshly started process (untouched memory):\n");
    row("floor: read() whole file + count LF", freshFloor, nullptr);
    row("store::ReadDictionary (1,000,000 words)", freshStore, &freshFloor);
    row("store::ReadDictionaryLines (one text)", freshLines, &freshFloor);
  }
  std::printf("\n");

  std::printf(
      "  checks: dictionary read back %s; written back %s; as one text read %s, written %s;\n"
      "          as word texts written %s; catalogue read %s names; after adding: %s names, new name %s\n",
      readExact ? "exactly as generated" : "DIFFERENT from what was generated",
      writeExact ? "byte for byte the same" : "with DIFFERENT bytes", linesExact ? "exactly" : "DIFFERENTLY",
      linesWriteExact ? "byte for byte the same" : "DIFFERENTLY",
      textWriteExact ? "byte for byte the same" : "DIFFERENTLY", bench::Grouped(catalogueCount).c_str(),
      bench::Grouped(after.size()).c_str(), addedOnce ? "there once" : "NOT there once");
  std::printf("\n");

  std::printf("  Targets\n");
  char figure[96];
  const double ratio = storeRead.Median() / floorRead.Median();
  std::snprintf(figure, sizeof figure, "%.2fx (median/median, repeated)", ratio);
  std::printf("  %-50s %-40s %s\n", "ReadDictionary within 4x the floor", figure, bench::Verdict(ratio <= 4));
  if (peak.error.empty()) {
    const double freshRatio = freshStore.Median() / freshFloor.Median();
    std::snprintf(figure, sizeof figure, "%.2fx (median/median, fresh process)", freshRatio);
    std::printf("  %-50s %-40s %s\n", "ReadDictionary within 4x the floor", figure, bench::Verdict(freshRatio <= 4));
  }
  const double linesRatio = linesRead.Median() / floorRead2.Median();
  std::snprintf(figure, sizeof figure, "%.2fx (median/median, repeated)", linesRatio);
  std::printf("  %-50s %-40s %s\n", "ReadDictionaryLines within 4x the floor", figure, bench::Verdict(linesRatio <= 4));
  if (peak.error.empty()) {
    const double freshRatio = freshLines.Median() / freshFloor.Median();
    std::snprintf(figure, sizeof figure, "%.2fx (median/median, fresh process)", freshRatio);
    std::printf("  %-50s %-40s %s\n", "ReadDictionaryLines within 4x the floor", figure,
                bench::Verdict(freshRatio <= 4));
  }
  std::printf("  %-50s %-40s %s\n", "AddToCatalogue on 100,000 names under 0.5 s",
              (bench::FormatSeconds(addToCatalogue.Median()) + " median").c_str(),
              bench::Verdict(addToCatalogue.Median() < 0.5));
  const char* peakTarget = "peak memory reading 1,000,000 words under 80 MB";
  if (peak.error.empty()) {
    std::snprintf(figure, sizeof figure, "%.1f MB over the child's baseline", peak.DeltaKb() / 1024.0);
    std::printf("  %-50s %-40s %s\n", peakTarget, figure, bench::Verdict(peak.DeltaKb() < 80 * 1024));
    std::printf(
        "    (largest of %d fresh child processes: VmRSS %.1f MB just before ReadDictionary, VmHWM %.1f MB\n"
        "     just after; the figure is the difference. The child's whole ru_maxrss from wait4: %.1f MB.\n"
        "     %s words read.)\n",
        reps, peak.baselineKb / 1024.0, peak.peakKb / 1024.0, peak.maxrssKb / 1024.0,
        bench::Grouped(peak.lines).c_str());
    const double fileMb = dictionaryBytes.size() / 1048576.0;
    std::printf(
        "  peak memory of ReadDictionaryLines: %.1f MB over the child's baseline, %.2fx the file\n"
        "    (VmRSS %.1f MB before, VmHWM %.1f MB after); the floor's: %.1f MB, %.2fx the file\n",
        peakLines.DeltaKb() / 1024.0, peakLines.DeltaKb() / 1024.0 / fileMb, peakLines.baselineKb / 1024.0,
        peakLines.peakKb / 1024.0, peakFloor.DeltaKb() / 1024.0, peakFloor.DeltaKb() / 1024.0 / fileMb);
  } else {
    std::printf("  %-50s could not measure: %s\n", peakTarget, peak.error.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--fresh-child") == 0)
    return runFreshChild(std::atoi(argv[2]), std::strcmp(argv[3], "floor") == 0   ? Reader::Floor
                                             : std::strcmp(argv[3], "words") == 0 ? Reader::Words
                                                                                  : Reader::Lines);
  try {
    return run(bench::RepetitionsFromArgs(argc, argv, 7));
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "store_bench: %s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_bench: %s\n", e.what());
  }
  return 1;
}
