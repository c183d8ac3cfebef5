// The learner's log of answers: its lines, its file under the learner's state folder,
// and what it keeps through kills, two writers and a disk that refuses it; and the
// memory worked out from it again when a dictionary is loaded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "platform/rtl/Unicode.h"
#include "tests/support/TempFolder.h"
#include "trainer/AnswerLog.h"
#include "trainer/DictionaryMemory.h"

namespace {

using namespace trainer;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// 2027-01-04 08:12:33 in Prague (UTC+1).
constexpr Moment kMonday{1799046753, 3600};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_STATE_HOME", (dir_.Path() + "/state").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }
  testsupport::TempFolder dir_;
};

LoggedAnswer Answer(std::uint64_t key, std::uint32_t place, int direction = 0, int grade = 3) {
  return {key, 0, place, static_cast<std::uint8_t>(direction), static_cast<std::uint8_t>(grade)};
}

TEST(AnswerLine, IsWrittenAndReadBack) {
  EXPECT_EQ(kMonday.Day(), DayOfDate(2027, 1, 4));
  const String line = AnswerLog::FormatLine(Answer(0x5be0b7c6a1d2e3f4, 17, 0, 3), kMonday);
  EXPECT_EQ(line, "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17\n");
  const auto back = AnswerLog::ParseLine(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->key, 0x5be0b7c6a1d2e3f4u);
  EXPECT_EQ(back->day, DayOfDate(2027, 1, 4));
  EXPECT_EQ(back->place, 17u);
  EXPECT_EQ(back->direction, 0);
  EXPECT_EQ(back->grade, 3);
  // West of Greenwich, just before midnight: the learner's own day.
  EXPECT_EQ(AnswerLog::FormatLine(Answer(1, 0, 1, 1), {1799125199, -5 * 3600}),
            "2027-01-04 23:59:59 -0500 0000000000000001 2 1 0\n");
}

TEST(AnswerLine, WhatIsNotAnAnswerIsPassedOver) {
  const struct {
    const char* name;
    const char* line;
  } rows[] = {
      {"the file's first line", "# Vokabo 3.0: odpovědi v opakování slovníku „a“ ze složky /x."},
      {"empty", ""},
      {"torn within the key", "2027-01-04 08:12:33 +0100 5be0b7c6a1"},
      {"torn before the place", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 "},
      {"a capital hex digit", "2027-01-04 08:12:33 +0100 5BE0b7c6a1d2e3f4 1 3 17"},
      {"direction 3", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 3 3 17"},
      {"grade 5", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 5 17"},
      {"month 13", "2027-13-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17"},
      {"a place past 32 bits", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 4294967296"},
      {"something after the place", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17 x"},
      {"a CR at the end", "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17\r"},
      {"two lines run together",
       "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 172027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17"},
  };
  for (const auto& r : rows) EXPECT_FALSE(AnswerLog::ParseLine(r.line)) << r.name;
}

TEST(PairKey, IsMadeOfBothWordsInComposedForm) {
  EXPECT_EQ(PairKey("čaj", "tea"), PairKey("c\xcc\x8c"
                                           "aj",
                                           "tea"))
      << "a decomposed č is the same letter";
  EXPECT_NE(PairKey("pes", "dog"), PairKey("dog", "pes"));
  EXPECT_NE(PairKey("ab", "c"), PairKey("a", "bc"));
  EXPECT_NE(PairKey("pes", "dog"), PairKey("pes", "dogs"));
  EXPECT_NE(PairKey("", ""), PairKey("", "x"));
  // The logs of every version must find their pairs: the key of a pair never changes.
  EXPECT_EQ(PairKey("pes", "dog"), 0xa9fe6869e4d541e5u);
}

TEST_F(LogTest, TheFileNamesTheDictionaryAndItsFolderAndStartsWithWhatItIs) {
  const AnswerLog log("Angličtina", "/home/pepa/kurz/slovnik");
  EXPECT_EQ(log.Path(), dir_.Path() + "/state/vokabo/Angličtina @ %home%pepa%kurz%slovnik.log");
  ASSERT_FALSE(log.Append(Answer(7, 3), kMonday));
  ASSERT_FALSE(log.Append(Answer(8, 4, 1, 1), kMonday));
  EXPECT_EQ(ReadBytes(log.Path()),
            "# Vokabo 3.0: odpovědi v opakování slovníku „Angličtina“ ze složky /home/pepa/kurz/slovnik. Smazáním "
            "souboru začnete s tímto slovníkem znovu.\n"
            "2027-01-04 08:12:33 +0100 0000000000000007 1 3 3\n"
            "2027-01-04 08:12:33 +0100 0000000000000008 2 1 4\n");
  struct stat st {};
  ASSERT_EQ(::stat(log.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the learner's alone";
  // A name with "/" stays in the folder of logs.
  EXPECT_EQ(AnswerLog("../../x", "/f").Path(), dir_.Path() + "/state/vokabo/..%..%x @ %f.log");
  // A long name and a deep folder still give a name a file system takes, of whole
  // characters, and two long names that begin alike a log each.
  const auto fileName = [](const AnswerLog& log) { return log.Path().substr(log.Path().rfind('/') + 1); };
  String czech;
  for (int i = 0; i < 150; ++i) czech += "č";
  const AnswerLog a(czech + "a", "/home/pepa/" + czech), b(czech + "b", "/home/pepa/" + czech);
  EXPECT_LE(fileName(a).size(), 255u);
  EXPECT_EQ(rtl::Composed(fileName(a)), fileName(a)) << "well-formed UTF-8 survives composing unchanged";
  EXPECT_EQ(QString::fromStdString(fileName(a)).toStdString(), fileName(a));
  EXPECT_NE(a.Path(), b.Path());
  EXPECT_FALSE(a.Append(Answer(1, 0), kMonday));
  // A deep folder still gives a name a file system takes.
  const AnswerLog deep("Němčina", "/" + std::string(300, 'x') + "/slovnik");
  EXPECT_FALSE(deep.Append(Answer(1, 0), kMonday));
}

TEST_F(LogTest, ATornOrForeignLineIsPassedOverAndTheNextAnswerStartsALineOfItsOwn) {
  const AnswerLog log("a", "/f");
  ASSERT_FALSE(log.Append(Answer(1, 0), kMonday));
  WriteBytes(log.Path(), ReadBytes(log.Path()) + "a line of another program\n2027-01-04 08:12:33 +0100 00000");
  ASSERT_FALSE(log.Append(Answer(2, 1), kMonday));
  const AnswerLogContents read = log.Read();
  EXPECT_FALSE(read.problem);
  ASSERT_EQ(read.answers.size(), 2u);
  EXPECT_EQ(read.answers[0].key, 1u);
  EXPECT_EQ(read.answers[1].key, 2u);
  EXPECT_FALSE(AnswerLog("none", "/f").Read().problem) << "no file yet is an empty log";
}

// Writers killed at any moment leave whole lines only; each answer written is read.
TEST_F(LogTest, AKilledWriterLosesAtMostTheAnswerItWasWriting) {
  const AnswerLog log("a", "/f");
  std::uint32_t written = 0;
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (std::uint32_t i = 0;; ++i) log.Append(Answer(round, i), kMonday);
    }
    // Killed however the round ends.
    struct Kill {
      pid_t pid;
      void Now() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
      }
      ~Kill() { Now(); }
    } kill{child};
    ASSERT_GT(child, 0);
    // Killed once it has written a few more lines, wherever it is then.
    const long lines = 40 + 17 * round;
    const auto linesNow = [&] {
      if (!testsupport::Exists(log.Path())) return 0L;
      const std::string bytes = ReadBytes(log.Path());
      return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
    };
    for (long polls = 0; linesNow() < static_cast<long>(written) + lines; ++polls)
      ASSERT_LT(polls, 10000000) << "the writer writes nothing";
    kill.Now();
    written = static_cast<std::uint32_t>(log.Read().answers.size());
  }
  // Every line but the first is an answer, or the torn one a kill left (a kill can cut a
  // write short, as seen here once in a few hundred rounds); the next answer starts a
  // line of its own.
  const std::string bytes = ReadBytes(log.Path());
  const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
  EXPECT_GE(lines, static_cast<long>(written) + 1);
  EXPECT_LE(lines, static_cast<long>(written) + 1 + 20) << "at most one torn line a kill";
  // Each round's answers are 0, 1, 2, … with none missing but perhaps the last.
  std::vector<std::uint32_t> next(20, 0);
  for (const LoggedAnswer& a : log.Read().answers) {
    ASSERT_LT(a.key, 20u);
    EXPECT_EQ(a.place, next[a.key]) << "round " << a.key;
    next[a.key] = a.place + 1;
  }
}

TEST_F(LogTest, TwoTrainersOnOneDictionaryBothKeepEveryAnswer) {
  const AnswerLog log("a", "/f");
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    if (children[c] == 0) {
      for (std::uint32_t i = 0; i < 2000; ++i)
        if (log.Append(Answer(static_cast<std::uint64_t>(c), i), kMonday)) ::_exit(1);
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::pair<std::uint64_t, std::uint32_t>> seen;
  for (const LoggedAnswer& a : log.Read().answers) seen.insert({a.key, a.place});
  EXPECT_EQ(seen.size(), 4000u);
}

// A folder the log can't be written in: the answer is refused with the reason, and
// nothing else changes.
TEST_F(LogTest, ALogThatCannotBeWrittenSaysWhy) {
  const String prefix = "Pokrok se neukládá: do souboru „";
  {
    WriteBytes(dir_.Path() + "/state", "a file where the folder should be");
    const AnswerLog log("a", "/f");
    const auto problem = log.Append(Answer(1, 0), kMonday);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem,
              prefix + log.Path() +
                  "“ nelze zapisovat (složka neexistuje). Opakovat můžete dál, odpovědi se ale nezapamatují.");
    ::unlink((dir_.Path() + "/state").c_str());
  }
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "a read-only and a full disk need root to mount";
  ASSERT_EQ(::mkdir((dir_.Path() + "/state").c_str(), 0700), 0);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir_.Path() + "/state"};
  const struct {
    const char* options;
    unsigned long flags;
    const char* reason;
  } disks[] = {{"size=64k", MS_RDONLY, "disk je jen pro čtení"}, {"size=8k", 0, "disk je plný"}};
  for (const auto& disk : disks) {
    ASSERT_EQ(::mount("tmpfs", unmount.at.c_str(), "tmpfs", disk.flags, disk.options), 0) << std::strerror(errno);
    const AnswerLog log("a", "/f");
    std::optional<String> problem;
    for (std::uint32_t i = 0; i < 1000 && !problem; ++i) problem = log.Append(Answer(1, i), kMonday);
    ASSERT_TRUE(problem) << disk.reason;
    EXPECT_NE(problem->find("(" + String(disk.reason) + ")"), String::npos) << *problem;
    if (disk.flags == 0) {
      // What was written before the disk filled up is there, in whole lines.
      const std::string bytes = ReadBytes(log.Path());
      EXPECT_GT(log.Read().answers.size(), 10u);
      EXPECT_LE(static_cast<long>(log.Read().answers.size()), std::count(bytes.begin(), bytes.end(), '\n'));
    }
    ASSERT_EQ(::umount2(unmount.at.c_str(), MNT_DETACH), 0);
  }
}

// The pairs of a dictionary, for the memory.
struct Words {
  std::vector<std::pair<std::string, std::string>> pairs;
  PairWords View() const {
    return {static_cast<int>(pairs.size()),
            [this](int i) { return std::pair<std::string_view, std::string_view>(pairs[i].first, pairs[i].second); }};
  }
};

Words Numbered(int n) {
  Words w;
  for (int i = 0; i < n; ++i) w.pairs.push_back({"a" + std::to_string(i), "b" + std::to_string(i)});
  return w;
}

Moment DayLater(int days) { return {kMonday.unixSeconds + 86400LL * days, kMonday.utcOffsetSeconds}; }

class MemoryFromLog : public LogTest {
 protected:
  void TearDown() override {
    SetClockForTests(nullptr);
    LogTest::TearDown();
  }
  void At(int day) {
    SetClockForTests([day] { return DayLater(day); });
  }
};

// What the memory knows after answers is what a fresh load of the log knows.
TEST_F(MemoryFromLog, ALoadWorksOutWhatTheAnswersLeft) {
  const Words words = Numbered(10);
  const AnswerLog log("d", "/f");
  const int days[] = {0, 0, 1, 3, 3, 9, 30};
  for (int i = 0; i < 7; ++i) {
    At(days[i]);
    DictionaryMemory memory(words.View(), log, Now().Day());
    for (int pair = 0; pair < 10; pair += 1 + i % 3)
      ASSERT_FALSE(memory.Record(pair, (pair + i) % 2, (pair * 7 + i) % 3 != 0, DayLater(days[i])));
    At(days[i]);
    DictionaryMemory again(words.View(), log, Now().Day());
    for (int pair = 0; pair < 10; ++pair)
      for (int d = 0; d < 2; ++d) {
        const auto* a = memory.CardOf(pair, d);
        const auto* b = again.CardOf(pair, d);
        ASSERT_EQ(a == nullptr, b == nullptr) << pair << "/" << d;
        if (a) {
          EXPECT_EQ(a->state, b->state) << pair << "/" << d;
          EXPECT_EQ(a->lastDay, b->lastDay);
        }
      }
    EXPECT_EQ(memory.DueCount(Directions::Both), again.DueCount(Directions::Both));
    EXPECT_EQ(memory.KnownPairs(), again.KnownPairs());
    EXPECT_EQ(memory.StartedToday(), again.StartedToday());
    EXPECT_EQ(memory.ReviewedToday(), again.ReviewedToday());
  }
}

// A pair is its two words: moved pairs keep their memory, an edited one starts afresh,
// and the log's other dictionaries' pairs are none of this one's.
TEST_F(MemoryFromLog, APairIsKnownByItsWordsNotByItsPlace) {
  At(0);
  Words words = Numbered(6);
  const AnswerLog log("d", "/f");
  {
    DictionaryMemory memory(words.View(), log, Now().Day());
    for (int pair : {0, 2, 4}) ASSERT_FALSE(memory.Record(pair, 0, true, kMonday));
  }
  std::swap(words.pairs[0], words.pairs[5]);                 // a0 now at 5
  words.pairs[2].second = "b2!";                             // edited
  words.pairs.insert(words.pairs.begin(), {"new", "nové"});  // everything one further
  DictionaryMemory memory(words.View(), log, Now().Day());
  std::vector<int> asked;
  for (int pair = 0; pair < memory.Pairs(); ++pair)
    if (memory.CardOf(pair, 0)) asked.push_back(pair);
  EXPECT_EQ(asked, (std::vector<int>{5, 6})) << "a4 at 5, a0 at 6";
  EXPECT_FALSE(memory.CardOf(3, 0)) << "the edited a2";
}

}  // namespace
