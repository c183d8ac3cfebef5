// A small timing harness shared by the benchmarks: it repeats an operation, keeps the
// time of every repetition and reports the best and the median, so that two ways of
// doing one job can be printed side by side with their ratio. Work that only sets up
// a repetition runs outside the clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct Timing {
  std::vector<double> seconds;

  double Best() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    if (seconds.empty()) return 0;
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    const size_t mid = s.size() / 2;
    return s.size() % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
  }
};

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Runs prepare() untimed and then op() timed, reps times.
template <class Prepare, class Op>
Timing Measure(int reps, Prepare prepare, Op op) {
  Timing t;
  for (int i = 0; i < reps; ++i) {
    prepare();
    Stopwatch clock;
    op();
    t.seconds.push_back(clock.Seconds());
  }
  return t;
}

inline std::string FormatSeconds(double s) {
  char buf[32];
  if (s >= 1)
    std::snprintf(buf, sizeof buf, "%.3f s", s);
  else if (s >= 1e-3)
    std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.1f us", s * 1e6);
  return buf;
}

// 1000000 as "1,000,000".
inline std::string Grouped(unsigned long long n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The text followed by spaces up to width characters, counting UTF-8 characters, not
// bytes, so that Czech captions line up in a table.
inline std::string PadRight(const std::string& utf8, size_t width) {
  size_t chars = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++chars;
  return chars >= width ? utf8 : utf8 + std::string(width - chars, ' ');
}

// "--reps N" on the command line, or the default.
inline int RepetitionsFromArgs(int argc, char** argv, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--reps") return std::max(1, std::atoi(argv[i + 1]));
  return fallback;
}

}  // namespace bench
