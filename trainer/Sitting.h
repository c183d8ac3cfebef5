// One sitting of "Opakování": which pair to ask next, and in which direction. First
// the answers due, most overdue first; then pairs never asked, in dictionary order,
// while today's new ones last (DictionaryMemory::kNewPerDay); a pair answered wrong or
// skipped comes back after three other questions (at once when nothing else is left),
// until it is answered right once. The sitting ends when nothing is left to ask.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "trainer/DictionaryMemory.h"

namespace trainer {

struct SittingQuestion {
  int pair = 0;
  int direction = 0;  // 0: the first language asked, 1: the second
};

class Sitting {
 public:
  static constexpr int kComesBackAfter = 3;

  explicit Sitting(DictionaryMemory& memory);

  // The next question in the directions given; for both, `drawDirection` draws the
  // direction to try first (0 or 1). Nothing when the sitting is over.
  std::optional<SittingQuestion> Next(Directions directions, const std::function<int()>& drawDirection);
  // The question just asked was answered (the memory has recorded it already).
  void Answered(const SittingQuestion& question, bool right);

  // How far along: the questions answered, and those plus what is left to ask now.
  int Answers() const { return answers_; }
  int Planned(Directions directions) const;

 private:
  std::optional<SittingQuestion> DueIn(int direction);
  std::optional<SittingQuestion> NewIn(int direction);
  std::optional<SittingQuestion> AgainNow(Directions directions, bool onlyIfItsTurn);

  DictionaryMemory& memory_;
  std::vector<int> due_[2];
  std::size_t nextDue_[2] = {0, 0};
  int nextNew_[2] = {0, 0};
  struct Again {
    SittingQuestion question;
    int turn;  // the number of answers after which it may come back
  };
  std::deque<Again> again_;
  int answers_ = 0;
  bool askingAgain_ = false;
};

}  // namespace trainer
