// Eight editors creating and deleting dictionaries in one folder at once, for hundreds
// of rounds: each waits its turn for the catalogue, none is refused before the two
// seconds of the wait are over, no name is lost or left twice, and no file is left that
// the catalogue does not list. Slow (tens of seconds), so among the long tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

constexpr int kEditors = 8;
constexpr int kRounds = 300;

// What one editor saw, sent to the test through a pipe.
struct Report {
  int refusals = 0;              // I/O error 32, after which the editor tried again
  double shortestRefusal = 1e9;  // seconds waited before the quickest of them
  double longestAction = 0;
  int otherFailures = 0;  // any other error, or a create that was not Created
};

String nameOf(int editor, int round) { return "p" + std::to_string(editor) + "-" + std::to_string(round); }
bool kept(int round) { return round % 10 == 0; }

// One editor: creates a dictionary each round and deletes it again, but every tenth.
Report runEditor(int editor) {
  Report report;
  const auto act = [&](const std::function<void()>& action) {
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      try {
        action();
        report.longestAction = std::max(
            report.longestAction, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return;
      } catch (const rtl::EInOutError& e) {
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (e.ErrorCode() != 32) {
          ++report.otherFailures;
          return;
        }
        ++report.refusals;
        report.shortestRefusal = std::min(report.shortestRefusal, waited);
      }
    }
  };
  for (int round = 0; round < kRounds; ++round) {
    const String name = nameOf(editor, round);
    const Dictionary d{"A", {name, "x"}, "B", {name, "y"}};
    act([&] {
      if (CreateDictionary(name, d) != Creation::Created) ++report.otherFailures;
    });
    if (!kept(round)) act([&] { DeleteDictionary(name); });
  }
  return report;
}

}  // namespace

TEST(Contention, EightEditorsCreatingAndDeletingTakeTurns) {
  TempFolder dir;
  rtl::Run run;
  rtl::SetCollationLocale(QLocale::c());
  WriteBytes(kCatalogueFile, "");
  int reports[2];
  ASSERT_EQ(::pipe(reports), 0);
  std::vector<pid_t> editors;
  for (int editor = 0; editor < kEditors; ++editor) {
    pid_t pid = ::fork();
    if (pid == 0) {
      const Report report = runEditor(editor);
      (void)!::write(reports[1], &report, sizeof report);
      ::_exit(0);
    }
    editors.push_back(pid);
  }
  Report all;
  for (pid_t pid : editors) {
    Report one;
    ASSERT_EQ(::read(reports[0], &one, sizeof one), static_cast<ssize_t>(sizeof one));
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    all.refusals += one.refusals;
    all.shortestRefusal = std::min(all.shortestRefusal, one.shortestRefusal);
    all.longestAction = std::max(all.longestAction, one.longestAction);
    all.otherFailures += one.otherFailures;
  }
  ::close(reports[0]);
  ::close(reports[1]);
  std::cout << kEditors << " editors, " << kRounds << " rounds: " << all.refusals << " refusals"
            << (all.refusals ? ", the quickest after " + std::to_string(all.shortestRefusal) + " s" : "")
            << "; longest successful action " << all.longestAction << " s\n";
  EXPECT_EQ(all.otherFailures, 0);
  if (all.refusals > 0) {
    EXPECT_GE(all.shortestRefusal, 2.0);
  }

  // Listed exactly once: every kept name, nothing else; each with its words. Each
  // deleted name's file is there, empty; nothing else is in the folder.
  std::multiset<String> listed;
  for (const String& name : ReadCatalogue()) listed.insert(name);
  std::multiset<String> expected;
  std::set<std::string> files{"seznam.slv"};
  for (int editor = 0; editor < kEditors; ++editor)
    for (int round = 0; round < kRounds; ++round) {
      const String name = nameOf(editor, round);
      files.insert(name + ".slv");
      if (kept(round)) {
        expected.insert(name);
        EXPECT_EQ(ReadDictionary(name), (Dictionary{"A", {name, "x"}, "B", {name, "y"}})) << name;
      } else {
        EXPECT_EQ(ReadBytes(DictionaryPath(name)), "") << name;
      }
    }
  EXPECT_EQ(listed, expected);
  std::set<std::string> inFolder;
  for (const auto& e : std::filesystem::directory_iterator("slovnik")) inFolder.insert(e.path().filename().string());
  EXPECT_EQ(inFolder, files);
}
