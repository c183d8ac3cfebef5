#include "trainer/Sitting.h"

namespace trainer {

namespace {

bool Allowed(Directions d, int direction) {
  return d == Directions::Both || (d == Directions::First) == (direction == 0);
}

}  // namespace

Sitting::Sitting(DictionaryMemory& memory) : memory_(memory) {
  for (int d = 0; d < 2; ++d) due_[d] = memory.DuePairs(d);
}

std::optional<SittingQuestion> Sitting::AgainNow(Directions directions, bool onlyIfItsTurn) {
  for (auto it = again_.begin(); it != again_.end(); ++it) {
    if (!Allowed(directions, it->question.direction)) continue;
    if (onlyIfItsTurn && it->turn > answers_) continue;
    const SittingQuestion q = it->question;
    again_.erase(it);
    askingAgain_ = true;
    return q;
  }
  return std::nullopt;
}

std::optional<SittingQuestion> Sitting::DueIn(int direction) {
  // Due ones that are still due: one asked again after a miss is due no more.
  while (nextDue_[direction] < due_[direction].size()) {
    const int pair = due_[direction][nextDue_[direction]++];
    const auto* card = memory_.CardOf(pair, direction);
    if (card && memory_.Due(*card)) return SittingQuestion{pair, direction};
  }
  return std::nullopt;
}

std::optional<SittingQuestion> Sitting::NewIn(int direction) {
  if (memory_.NewLeftToday(direction == 0 ? Directions::First : Directions::Second) == 0) return std::nullopt;
  while (nextNew_[direction] < memory_.Pairs()) {
    const int pair = nextNew_[direction]++;
    if (memory_.IsNew(pair, direction)) return SittingQuestion{pair, direction};
  }
  return std::nullopt;
}

std::optional<SittingQuestion> Sitting::Next(Directions directions, const std::function<int()>& drawDirection) {
  askingAgain_ = false;
  if (auto q = AgainNow(directions, true)) return q;
  // What is due comes first, in either direction; the drawn one is tried first.
  const int first = directions == Directions::Both ? drawDirection() : directions == Directions::First ? 0 : 1;
  const bool both = directions == Directions::Both;
  if (auto q = DueIn(first)) return q;
  if (both)
    if (auto q = DueIn(1 - first)) return q;
  if (auto q = NewIn(first)) return q;
  if (both)
    if (auto q = NewIn(1 - first)) return q;
  return AgainNow(directions, false);
}

void Sitting::Answered(const SittingQuestion& question, bool right) {
  ++answers_;
  if (!right) again_.push_back({question, answers_ + kComesBackAfter});
}

int Sitting::Planned(Directions directions) const {
  // What is due and what is new are counted by the memory; the question on screen is
  // among them, unless it came back after a miss.
  int left = memory_.DueCount(directions) + memory_.NewLeftToday(directions) + askingAgain_;
  for (const Again& a : again_) left += Allowed(directions, a.question.direction);
  return answers_ + left;
}

}  // namespace trainer
