// The memory model against an independent implementation of it: histories.tsv holds
// random histories and what the npm package ts-fsrs computes after each answer
// (tests/trainer/fsrs/generate.mjs writes it). The same answers must give the same
// stabilities, difficulties, predicted recalls and intervals here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "trainer/Fsrs.h"

namespace {

using namespace trainer::fsrs;

struct Row {
  int history, step, elapsed, grade;
  std::string retrievability;
  double stability, difficulty;
  int interval;
};

std::vector<Row> ReadHistories() {
  std::ifstream in(VOKABO_FSRS_HISTORIES);
  std::string line;
  std::getline(in, line);  // the column names
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() != 8) {
      ADD_FAILURE() << "a line of " << f.size() << " fields: " << line;
      continue;
    }
    rows.push_back({std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4], std::stod(f[5]),
                    std::stod(f[6]), std::stoi(f[7])});
  }
  return rows;
}

TEST(Fsrs, EveryHistoryGivesWhatTheIndependentImplementationGives) {
  const std::vector<Row> rows = ReadHistories();
  ASSERT_GT(rows.size(), 1000u) << VOKABO_FSRS_HISTORIES;
  MemoryState state;
  int mismatches = 0;
  for (const Row& r : rows) {
    const Grade grade = static_cast<Grade>(r.grade);
    if (r.step == 0) {
      state = First(grade);
    } else {
      EXPECT_NEAR(Retrievability(state, r.elapsed), std::stod(r.retrievability), 1e-8)
          << "history " << r.history << " step " << r.step;
      state = Next(state, r.elapsed, grade);
    }
    const bool same = std::abs(state.stability - r.stability) <= 1e-8 * std::max(1.0, r.stability) &&
                      std::abs(state.difficulty - r.difficulty) <= 1e-8 && IntervalDays(state) == r.interval;
    if (!same && ++mismatches <= 5)
      ADD_FAILURE() << "history " << r.history << " step " << r.step << " (" << r.elapsed << " days, grade " << r.grade
                    << "): S " << state.stability << " D " << state.difficulty << " interval " << IntervalDays(state)
                    << ", expected S " << r.stability << " D " << r.difficulty << " interval " << r.interval;
  }
  EXPECT_EQ(mismatches, 0);
}

// A few values worked out by hand from the formulas, for a reader without the file.
TEST(Fsrs, TheFirstAnswerAndTheDesiredRecall) {
  EXPECT_EQ(First(Grade::Good), (MemoryState{2.3065, 2.11810397}));
  EXPECT_EQ(First(Grade::Again).stability, 0.212);
  // After S days the predicted recall is 90 %, and so the interval is S, rounded.
  const MemoryState s{10, 5};
  EXPECT_NEAR(Retrievability(s, 10), 0.9, 1e-7);
  EXPECT_EQ(IntervalDays(s), 10);
  EXPECT_EQ(IntervalDays({0.3, 5}), 1) << "at least a day";
  EXPECT_EQ(IntervalDays({36500, 5}), 36500);
  EXPECT_DOUBLE_EQ(Retrievability(s, 0), 1.0);
  // A lapse weakens, a success strengthens; the difficulty moves the other way.
  const MemoryState lapsed = Next(s, 10, Grade::Again), recalled = Next(s, 10, Grade::Good);
  EXPECT_LT(lapsed.stability, s.stability);
  EXPECT_GT(recalled.stability, s.stability);
  EXPECT_GT(lapsed.difficulty, s.difficulty);
}

}  // namespace
