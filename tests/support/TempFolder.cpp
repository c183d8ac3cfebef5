/*
 * Gives each test a scratch directory as its working directory, plus helpers that write, read,
 * list and age files there. The constructor changes the whole process's directory, so relative
 * paths resolve inside the scratch folder until the destructor changes back. Failures in setup and
 * file access mostly throw, while the destructor stays silent.
 */
#include "tests/support/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testsupport {

TempFolder::TempFolder(bool withSlovnik) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd");
  oldCwd_ = cwd;
  std::string tmpl = (std::filesystem::temp_directory_path() / "vokabo-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so tmpl holds the real name only afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
  if (withSlovnik) std::filesystem::create_directory(path_ + "/slovnik");
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir");
}

TempFolder::~TempFolder() {
  // Leave the folder before deleting it; if the old directory can't be entered, nothing is
  // removed.
  if (::chdir(oldCwd_.c_str()) != 0) return;
  std::error_code ec;
  // A test may have taken rights off "slovnik", which would block deleting its contents; ec
  // swallows the error when there is no such folder.
  std::filesystem::permissions(path_ + "/slovnik", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string ListFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

void AgeFile(const std::string& path) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("cannot set the time of " + path);
}

void AgeTemporaryFiles(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".vokabo-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
      AgeFile(e.path().string());
  }
}

// mkdtemp's folder is open to its owner alone, so 0755 lets the child's other user enter and read
// it.
int AsOrdinaryUser(const std::string& folder, const std::function<int()>& action) {
  ::chmod(folder.c_str(), 0755);
  pid_t pid = ::fork();
  // _exit skips destructors, so the child's copy of a TempFolder doesn't delete the parent's
  // folder.
  if (pid == 0) {
    // The group goes first, since after setuid the process may no longer change it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // 99 is reserved: an action returning it also gives -1, as does a child killed by a signal.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testsupport
