// The order of the questions of "Opakování", on a clock the tests set: what is due
// first, most overdue first; then new pairs in dictionary order, up to the day's
// twenty; a miss again after three other questions, until it is answered right; each
// direction with its own memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trainer/DictionaryMemory.h"
#include "trainer/Sitting.h"

namespace {

using namespace trainer;

struct Dictionary {
  std::vector<std::pair<std::string, std::string>> pairs;
  explicit Dictionary(int n) {
    for (int i = 0; i < n; ++i) pairs.push_back({"a" + std::to_string(i), "b" + std::to_string(i)});
  }
  PairWords View() const {
    return {static_cast<int>(pairs.size()),
            [this](int i) { return std::pair<std::string_view, std::string_view>(pairs[i].first, pairs[i].second); }};
  }
  LoggedAnswer Answer(int pair, int day, bool right, int direction = 0) const {
    return {PairKey(pairs[pair].first, pairs[pair].second), day, static_cast<std::uint32_t>(pair),
            static_cast<std::uint8_t>(direction), static_cast<std::uint8_t>(right ? 3 : 1)};
  }
};

constexpr std::int32_t kToday = 20000;

// Asks until the sitting ends, answering with `right(pair, direction, n)`; gives the
// questions as "pair" (first direction) or "pair'" (second).
std::vector<std::string> Sit(DictionaryMemory& memory, Directions directions,
                             const std::function<bool(int, int, int)>& right, int limit = 200) {
  Sitting sitting(memory);
  std::vector<std::string> asked;
  int toggle = 0;
  while (static_cast<int>(asked.size()) < limit) {
    const auto q = sitting.Next(directions, [&] { return toggle++ % 2; });
    if (!q) break;
    asked.push_back(std::to_string(q->pair) + (q->direction ? "'" : ""));
    const bool r = right(q->pair, q->direction, static_cast<int>(asked.size()));
    memory.Record(q->pair, q->direction, r, {});
    sitting.Answered(*q, r);
  }
  return asked;
}

const auto kAllRight = [](int, int, int) { return true; };

std::vector<std::string> Names(std::initializer_list<int> pairs) {
  std::vector<std::string> out;
  for (int p : pairs) out.push_back(std::to_string(p));
  return out;
}

TEST(Sitting, DueFirstMostOverdueFirstThenNewInDictionaryOrderUpToTwenty) {
  const Dictionary d(40);
  // Pairs 5, 2 and 8 learnt long ago, 8 longest ago; pair 3 learnt yesterday is not due.
  const std::vector<LoggedAnswer> log = {d.Answer(5, kToday - 10, true), d.Answer(2, kToday - 40, true),
                                         d.Answer(8, kToday - 90, true), d.Answer(3, kToday - 1, true)};
  DictionaryMemory memory(d.View(), log, kToday);
  EXPECT_EQ(memory.DueCount(Directions::First), 3);
  EXPECT_EQ(memory.NewLeftToday(Directions::First), 20);
  const std::vector<std::string> asked = Sit(memory, Directions::First, kAllRight);
  std::vector<std::string> expected = Names({8, 2, 5});
  for (int p : {0, 1, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
    expected.push_back(std::to_string(p));
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(memory.DueCount(Directions::First), 0);
  EXPECT_EQ(memory.NewLeftToday(Directions::First), 0);
  EXPECT_EQ(memory.StartedToday(), 20);
  EXPECT_EQ(memory.ReviewedToday(), 3);
  EXPECT_EQ(DoneForTodayMessage(memory, Directions::First),
            "Pro dnešek hotovo: zopakováno 3, nových 20. Další opakování: zítra.");
  EXPECT_TRUE(Sit(memory, Directions::First, kAllRight).empty()) << "nothing more today";
}

TEST(Sitting, TheNewOfTheDayCountThoseStartedEarlierToday) {
  const Dictionary d(40);
  std::vector<LoggedAnswer> log;
  for (int p = 0; p < 15; ++p) log.push_back(d.Answer(p, kToday, true));
  DictionaryMemory memory(d.View(), log, kToday);
  EXPECT_EQ(memory.NewLeftToday(Directions::Both), 5);
  EXPECT_EQ(Sit(memory, Directions::First, kAllRight), Names({15, 16, 17, 18, 19}));
}

TEST(Sitting, AMissComesBackAfterThreeOtherQuestionsUntilItIsRight) {
  const Dictionary d(6);
  DictionaryMemory memory(d.View(), {}, kToday);
  // The 2nd question (pair 1) is missed, the 5th (pair 4), and the 6th (pair 1 again).
  const auto asked = Sit(memory, Directions::First, [](int, int, int n) { return n != 2 && n != 5 && n != 6; });
  EXPECT_EQ(asked, (std::vector<std::string>{"0", "1", "2", "3", "4", "1", "5", "4", "1"}))
      << "after 3 others each; the last ones at once, as nothing else is left";
}

TEST(Sitting, EachDirectionHasItsOwnMemoryAndBothAreAskedWhenChosen) {
  const Dictionary d(3);
  const std::vector<LoggedAnswer> log = {d.Answer(0, kToday - 30, true, 0), d.Answer(1, kToday - 30, true, 1)};
  DictionaryMemory memory(d.View(), log, kToday);
  EXPECT_EQ(memory.DueCount(Directions::First), 1);
  EXPECT_EQ(memory.DueCount(Directions::Second), 1);
  EXPECT_EQ(memory.NewLeftToday(Directions::First), 2) << "pairs 1 and 2 were never asked first to second";
  EXPECT_EQ(memory.NewLeftToday(Directions::Both), 4);
  // The directions drawn alternate 0, 1, 0, …; a direction with nothing left gives way.
  EXPECT_EQ(Sit(memory, Directions::Both, kAllRight), (std::vector<std::string>{"0", "1'", "1", "0'", "2", "2'"}));
  EXPECT_EQ(memory.KnownPairs(), 3);
}

TEST(Sitting, ADayLaterTheFirstAnswersAreDueAndTheNextDayIsSaid) {
  const Dictionary d(3);
  std::vector<LoggedAnswer> log;
  for (int p = 0; p < 3; ++p) log.push_back(d.Answer(p, kToday - 1, p != 1));
  DictionaryMemory memory(d.View(), log, kToday);
  // "good" at first: 2.3 days; "again": 0.2 days, so due at once.
  EXPECT_EQ(memory.DueCount(Directions::First), 1);
  EXPECT_EQ(Sit(memory, Directions::First, kAllRight), Names({1}));
  EXPECT_EQ(memory.NextDay(Directions::First), kToday + 1) << "pair 0 and 2: 2 days after yesterday";
  EXPECT_EQ(WhenText(kToday + 1, kToday), "zítra");
  EXPECT_EQ(WhenText(kToday + 3, kToday), "za 3 dny");
  EXPECT_EQ(WhenText(kToday + 5, kToday), "za 5 dní");
}

TEST(Sitting, ProgressCountsWhatIsLeftIncludingTheMissesToComeBack) {
  const Dictionary d(4);
  DictionaryMemory memory(d.View(), {}, kToday);
  Sitting sitting(memory);
  EXPECT_EQ(sitting.Planned(Directions::First), 4);
  auto q = sitting.Next(Directions::First, [] { return 0; });
  memory.Record(q->pair, 0, false, {});
  sitting.Answered(*q, false);
  EXPECT_EQ(sitting.Answers(), 1);
  EXPECT_EQ(sitting.Planned(Directions::First), 5) << "the miss comes back";
}

}  // namespace

namespace {

TEST(Sitting, WhatIsDueInEitherDirectionComesBeforeAnythingNew) {
  const Dictionary d(3);
  // Pair 0 is due only second to first; the first direction drawn is the first.
  DictionaryMemory memory(d.View(), {d.Answer(0, kToday - 30, true, 1)}, kToday);
  const auto asked = Sit(memory, Directions::Both, kAllRight);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "0'");
  EXPECT_EQ(asked.size(), 6u);
}

// The same two words twice in a dictionary are one pair: the second copy shares the
// first one's memory and is never new after it.
TEST(Sitting, ASecondCopyOfAPairIsNotNewOnceTheFirstIsAnswered) {
  Dictionary d(3);
  d.pairs[2] = d.pairs[0];
  DictionaryMemory memory(d.View(), {}, kToday);
  EXPECT_EQ(Sit(memory, Directions::First, kAllRight), Names({0, 1}));
  EXPECT_EQ(memory.NewLeftToday(Directions::First), 0);
  EXPECT_EQ(DoneForTodayMessage(memory, Directions::First),
            "Pro dnešek hotovo: zopakováno 0, nových 2. Další opakování: za 2 dny.");
  // Read again from the answers, a day later: nothing new is asked. (The copy is found
  // when the sitting comes to it; until then the count of new ones may still hold it.)
  const std::vector<LoggedAnswer> log = {d.Answer(0, kToday, true), d.Answer(1, kToday, true)};
  DictionaryMemory later(d.View(), log, kToday + 1);
  EXPECT_TRUE(Sit(later, Directions::First, kAllRight).empty());
  EXPECT_EQ(later.NewLeftToday(Directions::First), 0);
  EXPECT_EQ(later.CurrentProgress().newPairs, 0);
}

TEST(Sitting, AnAnswerAfterMidnightIsTheNewDays) {
  const Dictionary d(3);
  DictionaryMemory memory(d.View(), {d.Answer(0, kToday, true)}, kToday);
  ASSERT_EQ(memory.StartedToday(), 1);
  const Moment afterMidnight{(kToday + 1) * 86400LL + 300, 0};
  memory.Record(1, 0, true, afterMidnight);
  EXPECT_EQ(memory.Today(), kToday + 1);
  EXPECT_EQ(memory.CardOf(1, 0)->lastDay, kToday + 1);
  EXPECT_EQ(memory.StartedToday(), 1) << "the new day's first";
}

}  // namespace
