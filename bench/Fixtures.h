// What the benchmarks share besides the timing harness: a fresh working folder with
// "slovnik" in it, the 1,000,000-word dictionary every benchmark measures, plain byte
// I/O for setting up files, the process's memory figures, and the floor of reading a file (read() into fresh memory
// and counting its LF bytes), which any reader of a dictionary does at least.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/Words.h"
#include "platform/rtl/Strings.h"
#include "store/Store.h"

namespace bench {

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when it can't be read.
inline long StatusKb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t len = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, len) == 0) kb = std::atol(line + len);
  std::fclose(f);
  return kb;
}

// The dictionary's pairs: 500,000 (1,000,000 words), or half of VOKABO_BENCH_WORDS
// words, to see how a figure grows with the dictionary.
inline int DictionaryPairsFromEnvironment() {
  const char* words = std::getenv("VOKABO_BENCH_WORDS");
  const long n = words ? std::atol(words) : 0;
  return n >= 2 ? static_cast<int>(std::min(n, 100000000L) / 2) : 500000;
}
inline const int kDictionaryPairs = DictionaryPairsFromEnvironment();
constexpr int kDictionarySeed = 20240501;

[[noreturn]] inline void FailSystem(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The working directory for the run: a fresh folder with "slovnik" in it, made the
// current directory, removed at the end.
class WorkingFolder {
 public:
  explicit WorkingFolder(const char* prefix = "vokabo-bench") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) FailSystem("mkdtemp");
    path_ = tmpl;
    std::filesystem::create_directory(path_ + "/slovnik");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~WorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

// Whether the benchmarks measure the UTF-8 dictionary: VOKABO_BENCH_ENCODING=utf8.
inline bool Utf8Dictionary() {
  const char* e = std::getenv("VOKABO_BENCH_ENCODING");
  return e && std::string(e) == "utf8";
}

// 500,000 pairs of made-up words of 3 to 14 letters, the same on every run: Latin and
// Czech (a Windows-1250 file of 10.5 MB), or with VOKABO_BENCH_ENCODING=utf8 the second
// list in Cyrillic (a UTF-8 file of 15.8 MB).
inline store::Dictionary MakeDictionary() {
  WordMaker maker(kDictionarySeed);
  const bool cyrillic = Utf8Dictionary();
  store::Dictionary d;
  d.Language1 = "Anglicky";
  d.Language2 = cyrillic ? "Rusky" : "Česky";
  d.Words1.reserve(kDictionaryPairs);
  d.Words2.reserve(kDictionaryPairs);
  for (int i = 0; i < kDictionaryPairs; ++i) {
    d.Words1.push_back(maker.Word(3, 14));
    d.Words2.push_back(maker.Word(3, 14, cyrillic));
  }
  return d;
}

inline void WriteAll(int fd, const std::string& bytes, const char* path) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailSystem(std::string("write ") + path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

inline void WriteBytes(const char* path, const std::string& bytes) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) FailSystem(std::string("open ") + path);
  WriteAll(fd, bytes, path);
  if (::close(fd) != 0) FailSystem(std::string("close ") + path);
}

struct FloorRead {
  size_t bytes = 0;
  size_t lineFeeds = 0;
  std::unique_ptr<char[]> data;  // handed back so that it is freed outside the clock
};

// The floor of reading: the whole file into fresh memory with read(), its LF bytes
// counted. Never inlined: inlined into a large function, GCC 12 has been seen to count
// byte by byte with a branch instead of 16 bytes at a time, which made the floor four
// times slower in one benchmark than in another and flattered every ratio against it.
[[gnu::noinline]] inline FloorRead ReadFloor(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailSystem(std::string("open ") + path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailSystem("fstat");
  const size_t size = static_cast<size_t>(st.st_size);
  FloorRead r;
  r.data.reset(new char[size]);
  while (r.bytes < size) {
    ssize_t n = ::read(fd, r.data.get() + r.bytes, size - r.bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailSystem("read");
    }
    if (n == 0) break;
    r.bytes += static_cast<size_t>(n);
  }
  ::close(fd);
  r.lineFeeds = static_cast<size_t>(std::count(r.data.get(), r.data.get() + r.bytes, '\n'));
  return r;
}

inline std::string FileBytes(const char* path) {
  const FloorRead r = ReadFloor(path);
  return std::string(r.data.get(), r.bytes);
}

inline const char* Verdict(bool ok) { return ok ? "PASS" : "MISS"; }

}  // namespace bench
