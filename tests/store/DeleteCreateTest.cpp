// Deleting and creating change two files, the dictionary and the catalogue: whatever
// fails, a dictionary keeps its words unless it is gone from the catalogue, and no
// file is left behind that the catalogue does not list.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LineWriter.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "tests/support/BigDictionary.h"
#include "tests/support/IoCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::IoCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

using Folder = std::map<std::string, std::string>;

// Every file of the folder with its bytes.
Folder folderContent(const std::string& folder = "slovnik") {
  Folder files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// The catalogue sorted in the C locale, for the test's lifetime.
class StoreChange : public ::testing::Test {
 protected:
  void SetUp() override { rtl::SetCollationLocale(QLocale::c()); }
  rtl::Run run_;
  TempFolder dir_;
};

// A 64 KiB tmpfs over "slovnik", filled up to the last page but `pagesLeft` once the
// test's files are in it; needs root.
class FullDisk {
 public:
  bool Mount() {
    if (!testsupport::RunningAsRoot()) {
      why_ = "mounting a small tmpfs needs root";
      return false;
    }
    if (::mount("tmpfs", "slovnik", "tmpfs", 0, "size=64k") != 0) {
      why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }
  const std::string& Why() const { return why_; }
  void Fill(int pagesLeft) {
    const int fd = ::open("slovnik/filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string page(4096, 'f');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, page.data(), page.size())) > 0;) size += n;
    ASSERT_EQ(errno, ENOSPC);
    ASSERT_EQ(size % 4096, 0);
    ASSERT_GE(size, pagesLeft * 4096);
    ASSERT_EQ(::ftruncate(fd, size - pagesLeft * 4096), 0);
    ::close(fd);
  }
  ~FullDisk() {
    if (mounted_) ::umount2("slovnik", MNT_DETACH);
  }

 private:
  bool mounted_ = false;
  std::string why_;
};

}  // namespace

// A backup made with "ln" (or "cp -al") keeps its words: the empty file replaces the
// dictionary's name only, keeping its permissions.
TEST_F(StoreChange, DeletingLeavesHardLinkedCopiesWhole) {
  WriteBytes(kCatalogueFile, "a\r\nd\r\n");
  WriteDictionary("d", testsupport::BigDictionary(200, "d"));
  ::chmod("slovnik/d.slv", 0640);
  const std::string words = ReadBytes("slovnik/d.slv");
  std::filesystem::create_hard_link("slovnik/d.slv", "backup.slv");
  std::filesystem::create_hard_link("slovnik/d.slv", "slovnik/kopie.slv");
  DeleteDictionary("d");
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "");
  EXPECT_EQ(ReadBytes("backup.slv"), words);
  EXPECT_EQ(ReadBytes("slovnik/kopie.slv"), words);
  EXPECT_EQ(ReadBytes(kCatalogueFile), "a\r\n");
  struct stat st {};
  ::stat("slovnik/d.slv", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Blanking alone, the same.
  WriteDictionary("e", {"A", {"x"}, "B", {"y"}});
  std::filesystem::create_hard_link("slovnik/e.slv", "backup-e.slv");
  BlankDictionary("e");
  EXPECT_EQ(ReadBytes("slovnik/e.slv"), "");
  EXPECT_EQ(ReadBytes("backup-e.slv"), "A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv e.slv kopie.slv seznam.slv");
}

// The catalogue is taken and its new content written before the dictionary is
// touched: when that can't be done, the dictionary is byte for byte as it was and
// still listed.
TEST_F(StoreChange, ADeleteThatCannotChangeTheCatalogueBlanksNothing) {
  struct Row {
    const char* name;
    int code;
    // Spoils the folder; returns the delete's code, or -1 to skip the row with `why`.
    std::function<int(std::string& why)> deleteThere;
  } rows[] = {
      // clang-format off
      {"the catalogue missing", 2,
       [](std::string&) {
         std::filesystem::remove(kCatalogueFile);
         const int code = IoCodeOf([] { DeleteDictionary("d"); });
         WriteBytes(kCatalogueFile, "a\r\nd\r\n");
         return code;
       }},
      {"the catalogue held by another process past the wait", 32,
       [](std::string&) {
         int ready[2];
         if (::pipe(ready) != 0) return -2;
         pid_t pid = ::fork();
         if (pid == 0) {
           const int fd = ::open(kCatalogueFile, O_RDONLY);
           ::flock(fd, LOCK_EX);
           (void)!::write(ready[1], "l", 1);
           ::pause();
           ::_exit(0);
         }
         char c;
         (void)!::read(ready[0], &c, 1);
         const int code = IoCodeOf([] { DeleteDictionary("d"); });
         ::kill(pid, SIGKILL);
         ::waitpid(pid, nullptr, 0);
         ::close(ready[0]);
         ::close(ready[1]);
         return code;
       }},
      {"a read-only folder", 5,
       [this](std::string& why) {
         // Both files writable: only the folder refuses.
         ::chmod(kCatalogueFile, 0666);
         ::chmod("slovnik/d.slv", 0666);
         ::chmod("slovnik", 0555);
         const int code = testsupport::AsOrdinaryUser(dir_.Path(), [] { return IoCodeOf([] { DeleteDictionary("d"); }); });
         ::chmod("slovnik", 0755);
         if (code < 0) why = "cannot become an ordinary user here";
         return code;
       }},
      // clang-format on
  };
  for (const Row& r : rows) {
    WriteBytes(kCatalogueFile, "a\r\nd\r\n");
    WriteDictionary("d", testsupport::BigDictionary(100, "d"));
    const Folder before = folderContent();
    std::string why;
    const int code = r.deleteThere(why);
    if (code == -1) {
      std::cout << r.name << ": skipped, " << why << "\n";
      continue;
    }
    EXPECT_EQ(code, r.code) << r.name;
    EXPECT_EQ(folderContent(), before) << r.name;
    EXPECT_EQ(ReadCatalogue(), (Catalogue{"a", "d"})) << r.name;
  }
}

TEST_F(StoreChange, ADeleteOnAFullDiskBlanksNothing) {
  FullDisk disk;
  if (!disk.Mount()) GTEST_SKIP() << disk.Why();
  WriteBytes(kCatalogueFile, "a\r\nd\r\n");
  WriteDictionary("d", testsupport::BigDictionary(100, "d"));
  disk.Fill(0);
  if (HasFatalFailure()) return;
  const Folder before = folderContent();
  int code = 0;
  try {
    DeleteDictionary("d");
  } catch (const rtl::EInOutError& e) {
    code = e.ErrorCode();
    EXPECT_EQ(e.Message(), "I/O error 112");
  }
  EXPECT_EQ(code, 112);
  EXPECT_EQ(folderContent(), before);
}

// On a file system that ignores letter case, "abc" listed with its file gone and
// "ABC" created since are one file (a hard link stands in for that here): deleting
// "abc" removes the name and leaves ABC's words.
TEST_F(StoreChange, DeletingANameWhoseFileIsAnotherListedNamesRemovesOnlyTheName) {
  WriteBytes(kCatalogueFile, "abc\r\n");
  ASSERT_EQ(CreateDictionary("ABC", testsupport::BigDictionary(50, "ABC")), Creation::Created);
  std::filesystem::create_hard_link("slovnik/ABC.slv", "slovnik/abc.slv");
  const std::string words = ReadBytes("slovnik/ABC.slv");
  DeleteDictionary("abc");
  EXPECT_EQ(ReadBytes(kCatalogueFile), "ABC\r\n");
  EXPECT_EQ(ReadBytes("slovnik/ABC.slv"), words);
  EXPECT_EQ(ReadDictionary("ABC"), testsupport::BigDictionary(50, "ABC"));
  // Once the other name is gone too, the file is blanked as usual.
  std::filesystem::remove("slovnik/abc.slv");
  DeleteDictionary("ABC");
  EXPECT_EQ(ReadBytes("slovnik/ABC.slv"), "");
  EXPECT_EQ(ReadBytes(kCatalogueFile), "");
  // A name that is not listed, whose file is a listed name's, is the same case.
  WriteBytes(kCatalogueFile, "ABC\r\n");
  WriteDictionary("ABC", {"A", {"x"}, "B", {"y"}});
  std::filesystem::create_hard_link("slovnik/ABC.slv", "slovnik/Abc.slv");
  DeleteDictionary("Abc");
  EXPECT_EQ(ReadDictionary("ABC").Words1, std::vector<String>{"x"});
  EXPECT_EQ(ReadBytes(kCatalogueFile), "ABC\r\n");
}

// A create that fails leaves the folder as it was: on a full disk (the dictionary
// doesn't fit, or it fits and the catalogue doesn't), and when the folder can't be
// synced once the new file is in place.
TEST_F(StoreChange, AFailedCreateLeavesTheFolderAsItWas) {
  for (int pagesLeft : {0, 1}) {
    TempFolder rowFolder;
    FullDisk disk;
    if (!disk.Mount()) GTEST_SKIP() << disk.Why();
    WriteBytes(kCatalogueFile, "a\r\nb\r\n");
    WriteDictionary("a", testsupport::BigDictionary(10, "a"));
    disk.Fill(pagesLeft);
    if (HasFatalFailure()) return;
    const Folder before = folderContent();
    const Dictionary fits{"A", {"x"}, "B", {"y"}};  // one page
    int code = 0;
    try {
      CreateDictionary("new", pagesLeft == 0 ? testsupport::BigDictionary(2000, "n") : fits);
    } catch (const rtl::EInOutError& e) {
      code = e.ErrorCode();
    }
    EXPECT_EQ(code, 112) << pagesLeft << " pages left";
    EXPECT_EQ(folderContent(), before) << pagesLeft << " pages left";
  }
}

TEST_F(StoreChange, ACreateWhoseFolderCannotBeSyncedRemovesItsFile) {
  WriteBytes(kCatalogueFile, "a\r\n");
  ::chmod(kCatalogueFile, 0666);
  const Folder before = folderContent();
  ::chmod("slovnik", 0333);  // writable and searchable, but it can't be opened to sync it
  const int code = testsupport::AsOrdinaryUser(dir_.Path(), [] {
    return IoCodeOf([] { CreateDictionary("new", {"A", {"x"}, "B", {"y"}}); });
  });
  ::chmod("slovnik", 0755);
  if (code < 0) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(code, 5);
  EXPECT_EQ(folderContent(), before);
}

// A create killed after its file was in place and before the catalogue listed it (here
// a child that stops there and is killed) leaves a file that the next create removes;
// a file of the same kind that got listed stays.
TEST_F(StoreChange, TheNextCreateRemovesTheFileOfAKilledCreate) {
  WriteBytes(kCatalogueFile, "a\r\n");
  WriteDictionary("a", {"A", {"x"}, "B", {"y"}});
  for (const char* name : {"orphan", "listed"}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      rtl::LineWriter file(DictionaryPath(name), rtl::LineWriter::Target::MayBeNew);
      file.WriteLine("half a create");
      file.CommitNew();
      (void)!::write(ready[1], "c", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
  }
  AddToCatalogue("listed");
  ASSERT_TRUE(testsupport::Exists("slovnik/orphan.slv"));
  // A save in the folder does not remove it: only a create knows what is listed.
  testsupport::AgeTemporaryFiles("slovnik");
  WriteDictionary("a", {"A", {"x"}, "B", {"y"}});
  EXPECT_TRUE(testsupport::Exists("slovnik/orphan.slv"));
  ASSERT_EQ(CreateDictionary("b", {"A", {}, "B", {}}), Creation::Created);
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "a.slv b.slv listed.slv seznam.slv");
  EXPECT_EQ(ReadBytes("slovnik/listed.slv"), "half a create\r\n");
  EXPECT_EQ(ReadBytes(kCatalogueFile), "a\r\nb\r\nlisted\r\n");
}
