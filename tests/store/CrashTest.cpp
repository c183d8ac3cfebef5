// Writers killed at varying moments, hundreds of times: the dictionary or the catalogue
// always holds its old content or its new content whole, and the temporary files the
// killed writers leave are gone once the next write has run. Slow (a few seconds), so
// a test binary of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>

#include "platform/rtl/LineWriter.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "tests/support/BigDictionary.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

constexpr int kRounds = 200;

// Kills a child that runs `write` for ever, after a delay that differs from round to
// round, and checks the file after each kill. The delays spread over about three times
// what one `write` takes here, so kills land in every phase of a write on a fast machine
// and in a slow sanitizer build alike.
void killWritersAndCheck(const std::function<void(int round)>& write, const std::function<void(int round)>& check) {
  // Timed in a child, as the killed writers run: a fresh child's first write is slower
  // than the parent's would be (copied pages, a sanitizer's shadow memory).
  const auto start = std::chrono::steady_clock::now();
  if (pid_t pid = ::fork(); pid == 0) {
    write(0);
    ::_exit(0);
  } else {
    ::waitpid(pid, nullptr, 0);
  }
  const long oneWrite = std::max<long>(
      1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  for (int round = 0; round < kRounds; ++round) {
    pid_t pid = ::fork();
    if (pid == 0) {
      for (;;) write(round);
    }
    ::usleep(static_cast<useconds_t>(200 + (round * 7919L) % (3 * oneWrite)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    check(round);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

TEST(Crash, KilledDictionaryWritesLeaveTheOldOrTheNewContent) {
  TempFolder dir;
  const Dictionary oldD = testsupport::BigDictionary(5000, "old"), newD = testsupport::BigDictionary(100000, "new");
  WriteDictionary("d", oldD);
  const std::string oldBytes = ReadBytes("slovnik/d.slv");
  int sawOld = 0, sawNew = 0;
  killWritersAndCheck(
      [&](int round) {
        WriteDictionary("d", round % 2 ? newD : oldD);
        WriteDictionary("d", round % 2 ? oldD : newD);
      },
      [&](int round) {
        if (ReadBytes("slovnik/d.slv") == oldBytes) {
          ++sawOld;
        } else {
          ASSERT_EQ(ReadDictionary("d"), newD) << "round " << round << ": neither the old nor the new content";
          ++sawNew;
        }
      });
  EXPECT_EQ(sawOld + sawNew, kRounds);
  EXPECT_GT(sawNew, 0);
  EXPECT_GT(sawOld, 0);
  testsupport::AgeTemporaryFiles("slovnik");  // the leftovers of kills a while ago
  WriteDictionary("d", oldD);
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv");
}

TEST(Crash, KilledCatalogueUpdatesLeaveTheOldOrTheNewCatalogue) {
  TempFolder dir;
  rtl::Run run;  // the collation set here ends with the test
  rtl::SetCollationLocale(QLocale::c());
  std::string without;
  for (int i = 0; i < 2000; ++i) without += "name" + std::to_string(100000 + i) + "\r\n";
  WriteBytes(kCatalogueFile, without);
  AddToCatalogue("zzz");
  const std::string with = ReadBytes(kCatalogueFile);
  RemoveFromCatalogue("zzz");
  ASSERT_EQ(ReadBytes(kCatalogueFile), without);
  int sawWith = 0, sawWithout = 0;
  killWritersAndCheck(
      [](int) {
        AddToCatalogue("zzz");
        RemoveFromCatalogue("zzz");
      },
      [&](int round) {
        const std::string now = ReadBytes(kCatalogueFile);
        ASSERT_TRUE(now == with || now == without) << "round " << round << ": " << now.size() << " bytes";
        (now == with ? sawWith : sawWithout)++;
        RemoveFromCatalogue("zzz");  // each round starts without the name
      });
  EXPECT_EQ(sawWith + sawWithout, kRounds);
  EXPECT_GT(sawWith, 0);
  testsupport::AgeTemporaryFiles("slovnik");
  RemoveFromCatalogue("zzz");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "seznam.slv");
}

TEST(Crash, KillKillSaveLeavesNoTemporaryFile) {
  TempFolder dir;
  WriteDictionary("d", {"A", {"old"}, "B", {"old"}});
  // Two saves killed in the middle of writing their temporary files, of two
  // dictionaries at once (one after the other, the second would remove the first's).
  std::vector<pid_t> writers;
  for (int kill = 0; kill < 2; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      rtl::LineWriter file(DictionaryPath(kill == 0 ? "d" : "e"), rtl::LineWriter::Target::MayBeNew);
      for (int i = 0; i < 100000; ++i) file.WriteLine("half-written word");
      (void)!::write(ready[1], "w", 1);
      ::pause();
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(ReadDictionary("d").Words1, std::vector<String>{"old"});
  const std::string left = testsupport::ListFolder("slovnik");
  ASSERT_EQ(std::count(left.begin(), left.end(), ' '), 2) << left;  // d.slv and two temporary files
  // Kept while they might still be a writer's that has not locked its file yet.
  WriteDictionary("d", {"A", {"newer"}, "B", {"newer"}});
  EXPECT_EQ(testsupport::ListFolder("slovnik"), left);
  testsupport::AgeTemporaryFiles("slovnik");
  WriteDictionary("d", {"A", {"new"}, "B", {"new"}});
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv");
  EXPECT_EQ(ReadDictionary("d").Words1, std::vector<String>{"new"});
}

namespace {

// The dictionary files of the folder that the catalogue does not list and that hold
// words: what a create left behind. A deleted dictionary's empty file is no such file.
std::vector<std::string> unlistedWithWords() {
  const Catalogue listed = ReadCatalogue();
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator("slovnik")) {
    const std::string file = e.path().filename().string();
    if (file == "seznam.slv" || e.path().extension() != ".slv") continue;
    const std::string name = file.substr(0, file.size() - 4);
    if (std::find(listed.begin(), listed.end(), name) == listed.end() && std::filesystem::file_size(e.path()) > 0)
      found.push_back(file);
  }
  return found;
}

}  // namespace

// Editors killed while they create and delete dictionaries: every listed dictionary
// holds its words or is empty (a delete killed between its two steps), and a file that
// a killed create left unlisted is gone once the next create has run.
TEST(Crash, KilledCreatesAndDeletesLeaveNoUnlistedFileAfterTheNextCreate) {
  TempFolder dir;
  rtl::Run run;
  rtl::SetCollationLocale(QLocale::c());
  WriteBytes(kCatalogueFile, "");
  const Dictionary d = testsupport::BigDictionary(2000, "d");
  const std::string dBytes = [&] {
    WriteDictionary("probe", d);
    std::string bytes = ReadBytes("slovnik/probe.slv");
    std::filesystem::remove("slovnik/probe.slv");
    return bytes;
  }();
  int leftBeforeNextCreate = 0, roundsWithLeftovers = 0;
  killWritersAndCheck(
      [&](int round) {
        // A name of its own each time: a create of a name whose file exists already
        // (a deleted one's empty file) leaves nothing new behind.
        static int serial = 0;
        const String name = "r" + std::to_string(round) + "-" + std::to_string(serial++);
        if (CreateDictionary(name, d) != Creation::Created) ::_exit(1);
        DeleteDictionary(name);
      },
      [&](int round) {
        for (const String& name : ReadCatalogue()) {
          const std::string bytes = ReadBytes(DictionaryPath(name));
          ASSERT_TRUE(bytes == dBytes || bytes.empty())
              << "round " << round << ": " << name << " holds " << bytes.size();
        }
        const size_t left = unlistedWithWords().size();
        leftBeforeNextCreate += static_cast<int>(left);
        roundsWithLeftovers += left > 0;
        ASSERT_EQ(CreateDictionary("next" + std::to_string(round), d), Creation::Created);
        ASSERT_EQ(unlistedWithWords(), std::vector<std::string>{}) << "round " << round;
      });
  std::cout << "unlisted files with words before the next create: " << leftBeforeNextCreate << " in "
            << roundsWithLeftovers << " of " << kRounds << " rounds; after it: 0\n";
}
