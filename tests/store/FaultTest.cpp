// Real faults: a full disk, a crash in the middle of a write, two editors at once.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "tests/support/BigDictionary.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// The rewrite has to fail with code 112 and leave the old file byte for byte, with no partial file
// beside it.
TEST(Faults, FullDiskLeavesTheOldDictionaryWhole) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  TempFolder dir;
  if (::mount("tmpfs", "slovnik", "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  // Unmounts on each way out of the test. Being declared after dir it is destroyed first, so the
  // mount is gone before the folder is cleaned up.
  struct Unmount {
    ~Unmount() { ::umount2("slovnik", MNT_DETACH); }
  } unmount;
  WriteDictionary("d", testsupport::BigDictionary(100, "old"));
  const std::string before = ReadBytes("slovnik/d.slv");
  int code = 0;
  try {
    // A hundred pairs take a few kilobytes, but 20000 need several hundred, far beyond the 64 KB
    // of the mount.
    WriteDictionary("d", testsupport::BigDictionary(20000, "new"));
  } catch (const rtl::EInOutError& e) {
    code = e.ErrorCode();
    EXPECT_EQ(e.Message(), "I/O error 112");
  }
  // Still 0 if nothing was thrown, so a write that wrongly succeeds fails here too.
  EXPECT_EQ(code, 112);
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), before);
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv");
}

TEST(Faults, TwoEditorsAddingAtOnceLoseNoName) {
  TempFolder dir;
  rtl::Run run;  // the collation set here ends with the test
  rtl::SetCollationLocale(QLocale::c());
  WriteBytes(kCatalogueFile, "");
  const int kEach = 40;
  std::vector<pid_t> children;
  for (int who = 0; who < 2; ++who) {
    pid_t pid = ::fork();
    // The child leaves through _exit, so it neither runs the parent's destructors, dir among them,
    // nor reports test results.
    if (pid == 0) {
      for (int i = 0; i < kEach; ++i) {
        // A lock held too long fails (I/O error 32); an editor user would try again.
        for (;;) {
          try {
            AddToCatalogue("p" + std::to_string(who) + "-" + std::to_string(i));
            break;
          } catch (const rtl::EInOutError& e) {
            if (e.ErrorCode() != 32) ::_exit(1);
          }
        }
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Catalogue names = ReadCatalogue();
  EXPECT_EQ(std::set<String>(names.begin(), names.end()).size(), 2u * kEach);
  // The set above shows that all 80 names are there, and the plain count that none was listed
  // twice.
  EXPECT_EQ(names.size(), 2u * kEach);
}
