// A fresh working directory for a test, holding a "slovnik" folder, removed afterwards.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  // Makes a temporary directory, creates "slovnik" in it unless told not to, and
  // changes the working directory there; the old one is restored on destruction.
  explicit TempFolder(bool withSlovnik = true);
  ~TempFolder();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string oldCwd_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
// Names in a folder, "." and ".." left out, sorted.
std::string ListFolder(const std::string& path);
bool RunningAsRoot();
// Sets the time of last writing of every temporary file of the writers in the folder
// (".vokabo-*.tmp") a minute back: a killed writer's leftover only the next writer
// after a few seconds may remove.
void AgeTemporaryFiles(const std::string& folder);
// The same for one file.
void AgeFile(const std::string& path);
// Runs an action in a child process that is an ordinary user (root may read and write
// every file) and gives its exit code, or -1 when no such user can be had here.
int AsOrdinaryUser(const std::string& folder, const std::function<int()>& action);

}  // namespace testsupport
