// The programs' start as a user meets it: a fresh process for each run, from just
// before it is started until its first window is painted (the picture handed to the
// platform; under X11 flushed to the X server), against the same for a program that
// shows one empty Qt window (bench/empty_window.cpp), the floor, and for the same
// with one line of text in it (the first text's font found and loaded). The time is taken
// inside the started program by a Qt plugin (bench/StartupProbe.cpp), which ends the
// program there. The programs run in turn, one run of each in each round, in a folder
// that holds the sample dictionaries.
//
//   startup_bench [--reps N]      N rounds, 15 by default
//
// On the platform the environment gives: QT_QPA_PLATFORM=offscreen, or under
// xvfb-run for X11 (bench/README.md gives both commands).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Harness.h"

namespace {

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start: the seconds from just before the fork until the probe's paint, or a
// negative number when the program gave no such line.
double startOnce(const std::string& program, const char* argument, const std::string& folder) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const long long before = monotonicNs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const size_t at = text.find("painted_ns=");
  if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(std::atoll(text.c_str() + at + 11) - before) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 15;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--reps") == 0) reps = std::atoi(argv[i + 1]);

  // A folder with the sample dictionaries, as scripts/run gives the programs.
  char folderName[] = "/tmp/vokabo-startup-XXXXXX";
  if (!mkdtemp(folderName)) return 1;
  const std::string folder = folderName;
  std::filesystem::copy(VOKABO_SAMPLES, folder + "/slovnik", std::filesystem::copy_options::recursive);
  setenv("QT_PLUGIN_PATH", VOKABO_STARTUP_PLUGINS, 1);
  setenv("QT_QPA_GENERIC_PLUGINS", "vokabostartup", 1);

  struct Program {
    const char* what;
    std::string path;
    const char* argument;  // or null
    bench::Timing timing;
  };
  std::vector<Program> programs = {{"an empty Qt window (the floor)", VOKABO_EMPTY_WINDOW, nullptr, {}},
                                   {"the same with one label", VOKABO_EMPTY_WINDOW, "--label", {}},
                                   {"the trainer", VOKABO_TRAINER, nullptr, {}},
                                   {"the editor", VOKABO_EDITOR, nullptr, {}}};
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("start until the first window is painted, a fresh process each, %d rounds; platform %s\n", reps,
              platform && *platform    ? platform
              : std::getenv("DISPLAY") ? "xcb (DISPLAY set)"
                                       : "default");
  // One start of each first, untimed: the files the programs load come into the cache.
  for (Program& p : programs)
    if (startOnce(p.path, p.argument, folder) < 0) {
      std::fprintf(stderr, "startup_bench: %s gave no paint (%s)\n", p.what, p.path.c_str());
      std::filesystem::remove_all(folder);
      return 1;
    }
  for (int round = 0; round < reps; ++round)
    for (Program& p : programs) {
      const double s = startOnce(p.path, p.argument, folder);
      if (s >= 0) p.timing.seconds.push_back(s);
    }
  std::filesystem::remove_all(folder);

  const double floor = programs[0].timing.Median();
  std::printf("  %-32s %12s %12s %8s\n", "program", "best", "median", "ratio");
  for (const Program& p : programs)
    std::printf("  %-32s %12s %12s %7.2fx\n", p.what, bench::FormatSeconds(p.timing.Best()).c_str(),
                bench::FormatSeconds(p.timing.Median()).c_str(), floor > 0 ? p.timing.Median() / floor : 0);
  std::printf("  target: each program within 1.5x the empty window\n");
  return 0;
}
