// What the learner knows of one loaded dictionary in "Opakování": for each pair and
// direction that has been asked, its memory state (the model of Fsrs.h) and the day of
// its last answer, worked out again from the learner's log of answers whenever the
// dictionary is loaded; and what follows from that today: which answers are due, how
// many new pairs may still be started, which pairs the learner knows. An answer is
// recorded here and appended to the log at once.
//
// A pair is known by its two words (PairKey), not by its place, so moving pairs in the
// editor loses nothing, and an edited pair starts afresh. Each direction of a pair has
// its own memory. Besides a place for each pair, only the pairs and directions ever
// answered take memory here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/Strings.h"
#include "trainer/AnswerLog.h"
#include "trainer/Clock.h"
#include "trainer/Fsrs.h"

namespace trainer {

// The pairs of the loaded dictionary, as the memory reads them.
struct PairWords {
  int count = 0;
  std::function<std::pair<std::string_view, std::string_view>(int)> words;
};

// The directions a sitting asks in: the first language asked, the second, or both.
enum class Directions { First, Second, Both };

class DictionaryMemory {
 public:
  static constexpr int kNewPerDay = 20;
  static constexpr double kKnownRecall = 0.9;

  struct Card {
    fsrs::MemoryState state;
    std::int32_t lastDay = 0;
    std::int32_t firstDay = 0;
    bool asked = false;
  };

  // Reads the log and replays it. It may be made on a thread of its own: it reads
  // nothing but the log and the pairs, and the day comes from the caller.
  DictionaryMemory(PairWords pairs, AnswerLog log, std::int32_t today);
  // From answers already read (the benchmarks, the simulation), with no log to write.
  DictionaryMemory(PairWords pairs, const std::vector<LoggedAnswer>& answers, std::int32_t today);

  int Pairs() const { return pairs_.count; }
  std::int32_t Today() const { return today_; }
  // Moves to a new day when the clock has passed midnight since.
  void FollowClock();
  // Why the log could not be read, if it could not.
  const std::optional<String>& ReadProblem() const { return readProblem_; }

  // The card of a pair and direction (0 first language asked, 1 second); null before
  // its first answer.
  const Card* CardOf(int pair, int direction) const;
  bool Due(const Card& card) const;
  double RecallToday(const Card& card) const;

  // Counts for the main window's line, in the directions given.
  int DueCount(Directions d) const;
  int NewLeftToday(Directions d) const;
  // The pairs whose predicted recall is at least 90 % in every direction asked (for
  // one answered today, the recall predicted for tomorrow).
  int KnownPairs() const { return knownPairs_; }
  // The answers of today so far: of cards seen before today, and of new ones.
  int ReviewedToday() const { return reviewedToday_; }
  int StartedToday() const { return startedToday_; }
  // The first day after today on which something will be asked in the directions
  // given (a due answer, or new pairs while there are any); nothing when there is
  // nothing to ask.
  std::optional<std::int32_t> NextDay(Directions d) const;

  // The pairs due today in a direction, most overdue (lowest predicted recall) first.
  std::vector<int> DuePairs(int direction) const;
  // Whether a pair has ever been answered in a direction.
  bool Asked(int pair, int direction) const { return CardOf(pair, direction) != nullptr; }
  // Whether a pair is still to be started in a direction: never answered, and no
  // second copy of it elsewhere in the dictionary answered either (such a copy is
  // found here, and shares that memory from then on).
  bool IsNew(int pair, int direction);

  // Records an answer: the memory now, the log on disk. Returns why the log could not
  // be written, if it could not; the memory has the answer either way. An answer after
  // midnight moves the memory on to the new day first.
  std::optional<String> Record(int pair, int direction, bool right, const Moment& when);

  // What the "Pokrok" window draws.
  struct Progress {
    int newPairs = 0, learningPairs = 0, knownPairs = 0;
    std::vector<int> duePerDay;                   // 30 days from today; today holds the overdue too
    std::vector<int> answersPerDay, rightPerDay;  // the last 30 days, today last
  };
  Progress CurrentProgress() const;

 private:
  struct Entry {
    std::uint64_t key;
    std::int32_t pair;        // -1: not in the dictionary (any more)
    std::uint32_t lastPlace;  // where its last answer says it stood
    Card cards[2];
  };
  void Take(const LoggedAnswer& answer);
  void Place();
  // The pair has the words of an entry another pair was placed at: both share it.
  void Share(int pair, std::uint32_t entry);
  int Unasked(Directions d) const;
  void Count();
  bool Known(const Entry& e) const;
  static void Apply(Card& card, std::int32_t day, fsrs::Grade grade);
  Entry* EntryOfPair(int pair);
  const Entry* EntryOfPair(int pair) const;

  PairWords pairs_;
  std::optional<AnswerLog> log_;
  std::optional<String> readProblem_;
  std::int32_t today_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::uint64_t, std::uint32_t> byKey_;
  std::vector<std::int32_t> entryOfPair_;  // -1 where none
  // Answers of the last 30 days, by day, from the log and this run.
  std::unordered_map<std::int32_t, std::pair<int, int>> perDay_;  // answers, right ones

  int due_[2] = {0, 0};
  int askedCards_[2] = {0, 0};
  int knownPairs_ = 0;
  int copies_ = 0;  // pairs sharing the memory of an earlier copy of their words
  int reviewedToday_ = 0, startedToday_ = 0;
};

// "Pro dnešek hotovo: zopakováno 12, nových 20. Další opakování: zítra."
String DoneForTodayMessage(const DictionaryMemory& memory, Directions directions);
// "K opakování: 12 · nových dnes: 20 · umíte: 130 z 500"
String MemoryLine(const DictionaryMemory& memory, Directions directions);
// "zítra", "za 3 dny", "za 5 dní", or the date in the user's way of writing dates.
String WhenText(std::int32_t day, std::int32_t today);

}  // namespace trainer
