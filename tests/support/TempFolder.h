// A fresh working directory for a test, holding a "slovnik" folder, removed afterwards.
#pragma once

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

}  // namespace testsupport
