// The memory model behind "Opakování": for one pair asked in one direction, how well
// the learner is expected to remember it (the retrievability R, between 0 and 1), how
// long that memory lasts (the stability S, in days: after S days R has fallen to 90 %)
// and how hard the pair is for this learner (the difficulty D, 1 to 10). Each answer
// moves S and D; the next question is due when R is expected to fall to the desired
// recall of 90 %, which is after S days.
//
// This is the free spaced-repetition scheduler FSRS in its sixth version, with its
// published default parameters, written from its published formulas. Two grades are
// used: a right answer is "good" (3), a wrong answer or a skip is "again" (1). An
// answer on the day of the previous one (t = 0) takes the same-day formula.
//
// Values are rounded to 8 decimal places at each step, as the model's reference
// implementation rounds them, so that long histories give the same numbers there and
// here.
#pragma once

#include <array>

namespace trainer::fsrs {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState {
  double stability = 0;   // days
  double difficulty = 0;  // 1 … 10
  bool operator==(const MemoryState&) const = default;
};

// The 21 default parameters of the sixth version, w0 … w20 (w20 is the decay).
extern const std::array<double, 21> kDefaultWeights;
constexpr double kDesiredRetention = 0.9;
constexpr int kMaximumInterval = 36500;

// The state after the first answer ever of a pair in a direction.
MemoryState First(Grade grade);
// The state after an answer `elapsedDays` after the previous one.
MemoryState Next(const MemoryState& state, int elapsedDays, Grade grade);
// The predicted recall `elapsedDays` after the last answer.
double Retrievability(const MemoryState& state, double elapsedDays);
// Whole days until the next question: when the predicted recall falls to the desired
// retention; at least 1, at most kMaximumInterval.
int IntervalDays(const MemoryState& state);

}  // namespace trainer::fsrs
