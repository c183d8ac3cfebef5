// Measures vokabo-convert on a dictionary of 1,000,000 pairs in a temporary folder:
// for each format, the export of the dictionary to a file and the import of that file
// as a new dictionary, each as a whole run of the program (reading, converting and
// writing through the store), its wall time and its peak memory beside the size of the
// file. Each run is a fresh child process, so its peak is its own: the child of a fork
// starts with its parent's resident pages and counts them in its peak, so the bench
// lets go of the dictionary it made (and gives the memory back) before the first run,
// and prints its own size at that point. Prints the figures and the targets and exits
// 0 whatever they are (1 only when it could not measure).
//
//   convert_bench [--reps N] [--program PATH]
//
// --program runs another build of vokabo-convert (an older one, to compare).

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "store/Store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPairs = 1000000;
const char* program = VOKABO_CONVERT;

// This process's resident memory now, in KiB.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  return 0;
}

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int code = -1;
};

Run runConvert(const std::vector<std::string>& arguments) {
  std::fflush(stdout);
  bench::Stopwatch clock;
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = clock.Seconds();
  run.peakKiB = usage.ru_maxrss;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--reps") == 0)
      reps = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--program") == 0)
      program = argv[i + 1];
  }
  const fs::path folder = fs::temp_directory_path() / ("convert_bench." + std::to_string(getpid()));
  fs::create_directories(folder / "slovnik");
  fs::current_path(folder);
  {
    std::FILE* f = std::fopen("slovnik/seznam.slv", "wb");
    std::fclose(f);
  }

  // Czech and Russian words of a few letters, unique by their number: a UTF-8 file.
  {
    store::DictionaryText d{"Čeština", {}, "Русский", {}};
    for (int i = 0; i < kPairs; ++i) {
      d.Words1 += "kočka " + std::to_string(i) + "\n";
      d.Words2 += "кошка " + std::to_string(i) + "\n";
    }
    if (store::CreateDictionaryText("velky", d) != store::Creation::Created) return 1;
  }
  malloc_trim(0);
  std::printf("dictionary of %d pairs: %.1f MB; %s\n", kPairs, fs::file_size("slovnik/velky.slv") / 1e6, program);
  std::printf("this process holds %.1f MB when it starts the runs\n", residentKiB() / 1024.0);
  std::printf("%-8s %-7s %12s %12s %10s %14s  %s\n", "format", "step", "best", "median", "file MB", "peak / file",
              "target (<= 1 s, <= 3x)");

  int failures = 0;
  for (const char* extension : {"csv", "tsv", "kvtml"}) {
    const std::string file = std::string("velky.") + extension;
    for (const char* step : {"export", "import"}) {
      bench::Timing timing;
      long peak = 0;
      for (int i = 0; i < reps; ++i) {
        const bool isExport = std::strcmp(step, "export") == 0;
        // The first import creates the dictionary, the later ones replace its words.
        std::vector<std::string> import{"import",      file,      std::string("znovu-") + extension,
                                        "--languages", "Čeština", "Русский"};
        if (std::strcmp(extension, "csv") == 0) import.push_back("--header");
        if (i > 0) import.push_back("--replace");
        const Run run = isExport ? runConvert({"export", "velky", file, "--force"}) : runConvert(import);
        if (run.code != 0) ++failures;
        timing.seconds.push_back(run.seconds);
        peak = std::max(peak, run.peakKiB);
      }
      const double fileMb = fs::file_size(file) / 1e6;
      const double ratio = peak * 1024.0 / (fileMb * 1e6);
      std::printf("%-8s %-7s %12s %12s %10.1f %13.2fx  %s %s\n", extension, step,
                  bench::FormatSeconds(timing.Best()).c_str(), bench::FormatSeconds(timing.Median()).c_str(), fileMb,
                  ratio, timing.Median() <= 1 ? "PASS" : "MISS", ratio <= 3 ? "PASS" : "MISS");
    }
  }
  const bool same = fs::file_size("slovnik/znovu-kvtml.slv") == fs::file_size("slovnik/velky.slv");
  std::printf("the last import gives a file of the dictionary's size: %s\n", same ? "yes" : "no");
  std::printf("targets: each at most 1 s, peak memory at most 3x the file\n");
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  if (failures) std::printf("%d runs failed\n", failures);
  return failures ? 1 : 0;
}
