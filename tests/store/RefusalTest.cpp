// What the store refuses before it changes anything: names no file or catalogue line
// can hold, links, FIFOs, the catalogue under a dictionary's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/rtl/Exceptions.h"
#include "store/Store.h"
#include "tests/support/IoCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::IoCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

const Dictionary kSmall{"A", {"x"}, "B", {"y"}};
const std::string kSmallBytes = "A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n";

}  // namespace

TEST(StoreRefusals, NamesThatNoCatalogueLineCanName) {
  TempFolder dir;
  WriteBytes(kCatalogueFile, "a\r\n");
  struct Row {
    const char* name;
    String dictionary;
  } rows[] = {
      // clang-format off
      {"CR", "a\rb"}, {"LF", "a\nb"}, {"CR LF", "a\r\nb"}, {"Ctrl+Z", "a\x1a\x62"},
      {"tab", "a\tb"}, {"NUL", String("a\0b", 3)}, {"0x1F", "a\x1f"},
      // clang-format on
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IoCodeOf([&] { ReadDictionary(r.dictionary); }), 3) << r.name;
    EXPECT_EQ(IoCodeOf([&] { WriteDictionary(r.dictionary, kSmall); }), 3) << r.name;
    EXPECT_EQ(IoCodeOf([&] { BlankDictionary(r.dictionary); }), 3) << r.name;
    EXPECT_EQ(IoCodeOf([&] { CreateDictionary(r.dictionary, kSmall); }), 3) << r.name;
    EXPECT_EQ(IoCodeOf([&] { AddToCatalogue(r.dictionary); }), 3) << r.name;
  }
  // An empty name is no file to write: "slovnik/.slv" would be hidden and unlisted.
  EXPECT_EQ(IoCodeOf([] { WriteDictionary("", kSmall); }), 3);
  EXPECT_EQ(IoCodeOf([] { BlankDictionary(""); }), 3);
  EXPECT_EQ(IoCodeOf([] { CreateDictionary("", kSmall); }), 3);
  EXPECT_EQ(IoCodeOf([] { ReadDictionary(""); }), 2);  // reading it is only not finding it
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "seznam.slv");
  EXPECT_EQ(ReadBytes(kCatalogueFile), "a\r\n");
}

// The file system holds 255 bytes of file name, and a letter such as "č" takes two of
// them in UTF-8: 125 of them and ".slv" fit, 126 don't. Such a name is refused by
// every operation before anything is opened, also by the catalogue, which would
// otherwise list a name no file can have.
TEST(StoreRefusals, FileNamesLongerThanTheFileSystemHolds) {
  TempFolder dir;
  WriteBytes(kCatalogueFile, "a\r\n");
  const auto c = [](size_t n) {  // n times "č", two bytes each in a file name
    String s;
    for (size_t i = 0; i < n; ++i) s += "č";
    return s;
  };
  for (const String& name : {c(126), c(200), c(100) + String(52, 'n')}) {
    const size_t bytes = name.size() + 4;
    EXPECT_EQ(IoCodeOf([&] { AddToCatalogue(name); }), 206) << bytes << " bytes";
    EXPECT_EQ(IoCodeOf([&] { CreateDictionary(name, kSmall); }), 206) << bytes << " bytes";
    EXPECT_EQ(IoCodeOf([&] { WriteDictionary(name, kSmall); }), 206) << bytes << " bytes";
    EXPECT_EQ(IoCodeOf([&] { BlankDictionary(name); }), 206) << bytes << " bytes";
    EXPECT_EQ(IoCodeOf([&] { DeleteDictionary(name); }), 206) << bytes << " bytes";
    EXPECT_EQ(IoCodeOf([&] { ReadDictionary(name); }), 206) << bytes << " bytes";
  }
  EXPECT_EQ(ReadBytes(kCatalogueFile), "a\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "seznam.slv");
  const String longest = c(125);
  EXPECT_EQ(CreateDictionary(longest, kSmall), Creation::Created);
  EXPECT_EQ(ReadDictionary(longest), kSmall);
  EXPECT_EQ(CreateDictionary(c(100) + String(51, 'n'), kSmall), Creation::Created);
}

TEST(StoreRefusals, LinksAndSpecialFilesAreNeverWrittenThrough) {
  TempFolder dir;
  WriteBytes("shared.txt", "elsewhere\r\n");
  WriteBytes(kCatalogueFile, "link\r\nfifo\r\n");
  ASSERT_EQ(::symlink("../shared.txt", "slovnik/link.slv"), 0);
  ASSERT_EQ(::symlink("../none.txt", "slovnik/dangling.slv"), 0);
  ASSERT_EQ(::mkfifo("slovnik/fifo.slv", 0644), 0);
  struct Row {
    const char* name;
    const char* dictionary;
    int read;
  } rows[] = {
      {"a link to a file outside the folder", "link", 0},
      {"a dangling link", "dangling", 2},
      {"a FIFO", "fifo", 5},
  };
  for (const Row& r : rows) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IoCodeOf([&] { ReadDictionary(r.dictionary); }), r.read) << r.name;
    EXPECT_EQ(IoCodeOf([&] { WriteDictionary(r.dictionary, kSmall); }), 5) << r.name;
    EXPECT_EQ(IoCodeOf([&] { BlankDictionary(r.dictionary); }), 5) << r.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << r.name;
  }
  EXPECT_EQ(ReadBytes("shared.txt"), "elsewhere\r\n");
  EXPECT_FALSE(testsupport::Exists("none.txt"));
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "dangling.slv fifo.slv link.slv seznam.slv");

  // A catalogue that is a link is read, but never replaced; one that is a FIFO is
  // refused at once.
  std::filesystem::rename(kCatalogueFile, "shared-catalogue.slv");
  ASSERT_EQ(::symlink("../shared-catalogue.slv", kCatalogueFile), 0);
  EXPECT_EQ(ReadCatalogue(), (Catalogue{"link", "fifo"}));
  EXPECT_EQ(IoCodeOf([] { AddToCatalogue("x"); }), 5);
  EXPECT_EQ(IoCodeOf([] { RemoveFromCatalogue("link"); }), 5);
  EXPECT_EQ(IoCodeOf([] { CreateDictionary("x", kSmall); }), 5);
  EXPECT_EQ(ReadBytes("shared-catalogue.slv"), "link\r\nfifo\r\n");
  EXPECT_FALSE(testsupport::Exists("slovnik/x.slv"));
  std::filesystem::remove(kCatalogueFile);
  ASSERT_EQ(::mkfifo(kCatalogueFile, 0644), 0);
  EXPECT_EQ(IoCodeOf([] { ReadCatalogue(); }), 5);
  EXPECT_EQ(IoCodeOf([] { AddToCatalogue("x"); }), 5);
}

// A hard link stands in for a file system that ignores letter case, where another
// spelling of a name is the same file.
TEST(StoreRefusals, TheCatalogueIsNoDictionary) {
  TempFolder dir;
  WriteBytes(kCatalogueFile, "a\r\n");
  std::filesystem::create_hard_link(kCatalogueFile, "slovnik/katalog.slv");
  EXPECT_EQ(IoCodeOf([] { WriteDictionary("katalog", kSmall); }), 5);
  EXPECT_EQ(IoCodeOf([] { BlankDictionary("katalog"); }), 5);
  EXPECT_EQ(CreateDictionary("katalog", kSmall), Creation::NameReserved);
  for (const char* name : {"seznam", "Seznam", "SEZNAM", "sezNAM"})
    EXPECT_EQ(CreateDictionary(name, kSmall), Creation::NameReserved) << name;
  EXPECT_EQ(ReadBytes(kCatalogueFile), "a\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "katalog.slv seznam.slv");
}

TEST(StoreRefusals, CreatingRefusesListedNamesAndTheirOtherSpellings) {
  TempFolder dir;
  WriteBytes(kCatalogueFile, "n\xECm\xE8ina\r\n");  // "němčina"
  WriteDictionary("němčina", kSmall);
  std::filesystem::create_hard_link(DictionaryPath("němčina"), DictionaryPath("NĚMČINA"));
  EXPECT_EQ(CreateDictionary("němčina", {"Z", {}, "Z", {}}), Creation::NameListed);
  EXPECT_EQ(CreateDictionary("NĚMČINA", {"Z", {}, "Z", {}}), Creation::NameListed);
  EXPECT_EQ(ReadBytes(DictionaryPath("němčina")), kSmallBytes);
  EXPECT_EQ(ReadBytes(kCatalogueFile), "n\xECm\xE8ina\r\n");
  // A new name is created and listed in its sorted place.
  EXPECT_EQ(CreateDictionary("anglictina", kSmall), Creation::Created);
  EXPECT_EQ(ReadBytes(kCatalogueFile), "anglictina\r\nn\xECm\xE8ina\r\n");
  EXPECT_EQ(ReadBytes("slovnik/anglictina.slv"), kSmallBytes);
}

// Every rewrite is the rename of a complete file, so a reader is never refused and
// never sees a half-written dictionary, however often a writer rewrites it.
TEST(StoreSharing, AReaderIsNeverRefusedWhileAWriterRuns) {
  TempFolder dir;
  Dictionary small{"A", {}, "B", {}}, large{"A", {}, "B", {}};
  for (int i = 0; i < 20000; ++i) {
    large.Words1.push_back("word" + std::to_string(i));
    large.Words2.push_back("slovo" + std::to_string(i));
  }
  WriteDictionary("d", small);
  pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) {
      WriteDictionary("d", large);
      WriteDictionary("d", small);
    }
  }
  int reads = 0, sawLarge = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  while (std::chrono::steady_clock::now() < until) {
    Dictionary d;
    const int code = IoCodeOf([&] { d = ReadDictionary("d"); });
    ASSERT_EQ(code, 0) << "after " << reads << " reads";
    ASSERT_TRUE(d == small || d == large) << d.Words1.size() << " words";
    sawLarge += d == large;
    ++reads;
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_GT(reads, 10);
  EXPECT_GT(sawLarge, 0);
}
