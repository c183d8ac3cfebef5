/*
 * Turns an old stability and difficulty, the days elapsed and a grade into the new pair of values,
 * using pure functions over one fixed weight table. First seeds a state; Next picks one of three
 * stability formulas by elapsed days and grade, and feeds the two between-day ones with the recall
 * predicted at that moment. The caller keeps the state and counts the days.
 */
#include "trainer/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace trainer::fsrs {

const std::array<double, 21> kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

namespace {

const std::array<double, 21>& w = kDefaultWeights;
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

double Round8(double x) { return std::round(x * 1e8) / 1e8; }
double ClampStability(double s) { return std::clamp(s, kMinStability, kMaxStability); }
int G(Grade grade) { return static_cast<int>(grade); }

// R(t) = (1 + F·t/S)^(−decay), with F chosen so that R(S) = 0.9.
double Decay() { return -w[20]; }
// About 0.98 with these weights; computed on the first call and then reused.
double Factor() {
  static const double factor = Round8(std::exp(std::log(0.9) / Decay()) - 1);
  return factor;
}

// Left unclamped: Easy gives about -4.77, which First raises to 1 but NextDifficulty uses as it
// is.
double InitialDifficulty(Grade grade) { return Round8(w[4] - std::exp((G(grade) - 1) * w[5]) + 1); }

// Good has a delta of 0, so only the slight pull toward the Easy value moves it; Again takes
// 6.4133 to about 8.81.
double NextDifficulty(double d, Grade grade) {
  const double delta = -w[6] * (G(grade) - 3);
  const double damped = d + Round8(delta * (10 - d) / 9);  // smaller steps near 10
  const double reverted = Round8(w[7] * InitialDifficulty(Grade::Easy) + (1 - w[7]) * damped);
  return std::clamp(reverted, 1.0, 10.0);
}

double RecallStability(double d, double s, double r, Grade grade) {
  const double hardPenalty = grade == Grade::Hard ? w[15] : 1;
  const double easyBonus = grade == Grade::Easy ? w[16] : 1;
  // At r = 1 the growth is 0; the lower the recall, the larger the gain from a right answer.
  const double growth =
      std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1) * hardPenalty * easyBonus;
  return Round8(ClampStability(s * (1 + growth)));
}

double ForgetStability(double d, double s, double r) {
  const double after =
      Round8(ClampStability(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14])));
  // A lapse never leaves the memory stronger than a same-day "again" would.
  const double ceiling = Round8(s / std::exp(w[17] * w[18]));
  return std::clamp(ceiling, kMinStability, after);
}

double SameDayStability(double s, Grade grade) {
  double increase = std::pow(s, -w[19]) * std::exp(w[17] * (G(grade) - 3 + w[18]));
  // Without this floor, a Good at stability 2.3065 would shrink it slightly.
  if (grade >= Grade::Hard) increase = std::max(increase, 1.0);
  return Round8(ClampStability(s * increase));
}

}  // namespace

MemoryState First(Grade grade) {
  return {ClampStability(w[G(grade) - 1]), std::clamp(InitialDifficulty(grade), 1.0, 10.0)};
}

double Retrievability(const MemoryState& state, double elapsedDays) {
  return Round8(std::pow(1 + Factor() * elapsedDays / state.stability, Decay()));
}

MemoryState Next(const MemoryState& state, int elapsedDays, Grade grade) {
  const double s = state.stability, d = state.difficulty;
  double next;
  // Both results are computed from the old difficulty.
  if (elapsedDays == 0)
    next = SameDayStability(s, grade);
  else if (grade == Grade::Again)
    next = ForgetStability(d, s, Retrievability(state, elapsedDays));
  else
    next = RecallStability(d, s, Retrievability(state, elapsedDays), grade);
  return {next, NextDifficulty(d, grade)};
}

int IntervalDays(const MemoryState& state) {
  const double days = state.stability / Factor() * (std::pow(kDesiredRetention, 1 / Decay()) - 1);
  // Stability 0.212 rounds to 0 and becomes 1 day; 8.2956 gives 8.
  return std::clamp(static_cast<int>(std::lround(days)), 1, kMaximumInterval);
}

}  // namespace trainer::fsrs
