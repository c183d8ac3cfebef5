// The learning drill against a small fake of what it reads (the main window's word
// count and lists) and what it shows (the learning window's labels, rating, history,
// answer field and buttons). The counters live in the fake as texts, as they live in
// the window's labels. Each test is a run of its own: the draw generator starts at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"
#include "trainer/LearningDrill.h"

using trainer::DrillMode;
using trainer::LearningDrill;
using trainer::Verdict;
using Counter = trainer::DrillView::Counter;
using Strings = std::vector<String>;

namespace {

class FakeSource : public trainer::DrillSource {
 public:
  String WordCountText() const override { return wordCount; }
  std::string_view Word1(int index) const override { return At(words1, index); }
  std::string_view Word2(int index) const override { return At(words2, index); }
  int Words1Count() const override { return static_cast<int>(words1.size()); }
  int Words2Count() const override { return static_cast<int>(words2.size()); }

  // The main window holding a dictionary: both lists and their word count.
  void Hold(Strings first, Strings second) {
    wordCount = rtl::IntToStr(static_cast<long long>(first.size() + second.size()));
    words1 = std::move(first);
    words2 = std::move(second);
  }

  String wordCount = "0";
  Strings words1, words2;

 private:
  static const String& At(const Strings& words, int index) {
    if (index < 0 || static_cast<size_t>(index) >= words.size()) throw rtl::EListError(index);
    return words[static_cast<size_t>(index)];
  }
};

class FakeView : public trainer::DrillView {
 public:
  FakeView() {
    for (Counter c : kCounters) counters[c] = "0";
  }
  String CounterText(Counter counter) const override { return counters.at(counter); }
  void SetCounterText(Counter counter, const String& text) override { counters[counter] = text; }
  String QuestionText() const override { return question; }
  void SetQuestionText(const String& text) override { question = text; }
  void SetRating(const String& text, Verdict v) override {
    rating = text;
    verdict = v;
  }
  void InsertHistory(const String& line) override { history.insert(history.begin(), line); }
  void ClearHistory() override { history.clear(); }
  void ClearAnswer() override { ++answersCleared; }
  void SetRunning(bool r) override { running = r; }
  DrillMode Mode() const override { return mode; }
  void ShowRepetitionDue(int pairs) override { repetitionDue = pairs; }
  void ShowResult(const String& message) override {
    results.push_back(message);
    runningAtResult = running;
    questionAtResult = question;
  }

  static constexpr Counter kCounters[] = {Counter::Correct, Counter::Wrong,   Counter::Skipped,
                                          Counter::Total,   Counter::Seconds, Counter::WordsPerSecond};
  std::map<Counter, String> counters;
  String question = "_____";
  String rating = "Hodnocení";
  Verdict verdict = Verdict::None;
  Strings history;  // newest first
  int answersCleared = 0;
  bool running = false;
  DrillMode mode = DrillMode::Random;
  int repetitionDue = 0;
  Strings results;  // the boxes of exam results
  bool runningAtResult = false;
  String questionAtResult;
};

// "a0".."a{n-1}" / "b0".."b{n-1}": every question tells its pair and direction.
void HoldPairs(FakeSource& source, int n) {
  Strings first, second;
  for (int i = 0; i < n; ++i) {
    first.push_back("a" + std::to_string(i));
    second.push_back("b" + std::to_string(i));
  }
  source.Hold(first, second);
}

class Drill : public ::testing::Test {
 protected:
  // The question after START and after each of `skips` skips.
  Strings Questions(int skips) {
    drill.Start();
    Strings asked{view.question};
    for (int i = 0; i < skips; ++i) {
      drill.Skip();
      asked.push_back(view.question);
    }
    return asked;
  }
  std::vector<String> Counts(std::initializer_list<Counter> which) const {
    std::vector<String> out;
    for (Counter c : which) out.push_back(view.counters.at(c));
    return out;
  }
  // The message of the error an action raises, or "" when it raises none.
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return "";
  }

  rtl::Run run_;  // the generator at 0, the separator the locale's
  FakeSource source;
  FakeView view;
  LearningDrill drill{source, view};
};

}  // namespace

TEST_F(Drill, EachModeDrawsTheRunsSequence) {
  struct Row {
    const char* name;
    DrillMode mode;
    Strings asked;
  } rows[] = {
      // Random: pairs 0, 8, 2, 3, each direction drawn too; the third asked backwards.
      {"random direction", DrillMode::Random, {"a0", "a8", "b2", "a3"}},
      // A fixed direction draws the pair alone: 0, 0, 8, 2.
      {"first to second", DrillMode::FirstToSecond, {"a0", "a0", "a8", "a2"}},
      {"second to first", DrillMode::SecondToFirst, {"b0", "b0", "b8", "b2"}},
  };
  for (const Row& r : rows) {
    rtl::Run fresh;  // as a new start of the program
    FakeView freshView;
    LearningDrill fromStart(source, freshView);
    HoldPairs(source, 10);
    freshView.mode = r.mode;
    fromStart.Start();
    Strings asked{freshView.question};
    for (int i = 0; i < 3; ++i) {
      fromStart.Skip();
      asked.push_back(freshView.question);
    }
    EXPECT_EQ(asked, r.asked) << r.name;
    EXPECT_EQ(fromStart.Question(), asked.back()) << r.name;
    EXPECT_EQ(fromStart.Answer(), (asked.back()[0] == 'a' ? "b" : "a") + asked.back().substr(1)) << r.name;
  }
}

TEST_F(Drill, AResetDoesNotRestartTheSequenceAndTheDirectionIsReadAtEachDraw) {
  HoldPairs(source, 10);
  EXPECT_EQ(Questions(3), (Strings{"a0", "a8", "b2", "a3"}));
  drill.Reset();
  drill.Start();
  EXPECT_EQ(view.question, "a3") << "the generator went on";

  rtl::Run fresh;
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  EXPECT_EQ(view.question, "a0");
  view.mode = DrillMode::SecondToFirst;  // a change takes effect at the next draw
  EXPECT_EQ(view.question, "a0");
  drill.Skip();
  EXPECT_EQ(view.question, "b0");
}

TEST_F(Drill, RatingIsAnExactComparison) {
  source.Hold({"cat"}, {"kočka"});
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  ASSERT_EQ(view.question, "cat");
  struct Row {
    const char* name;
    String typed;
    Verdict verdict;
  } rows[] = {
      // clang-format off
      {"exact, with Czech letters", "kočka", Verdict::Right},
      {"letter case differs", "Kočka", Verdict::Wrong},
      {"trailing space", "kočka ", Verdict::Wrong},
      {"leading space", " kočka", Verdict::Wrong},
      {"without the háček", "kocka", Verdict::Wrong},
      {"empty answer", "", Verdict::Wrong},
      // clang-format on
  };
  int right = 0, wrong = 0;
  for (const Row& r : rows) {
    const size_t historyBefore = view.history.size();
    const int clearedBefore = view.answersCleared;
    drill.Check(r.typed);
    const bool isRight = r.verdict == Verdict::Right;
    (isRight ? right : wrong)++;
    EXPECT_EQ(view.verdict, r.verdict) << r.name;
    EXPECT_EQ(view.rating, (isRight ? "Správně přeloženo cat" : "Chybně přeloženo cat")) << r.name;
    EXPECT_EQ(Counts({Counter::Correct, Counter::Wrong}), (Strings{std::to_string(right), std::to_string(wrong)}))
        << r.name;
    // Newest first: a right answer adds one line, a wrong one the word and its translation below it.
    if (isRight) {
      ASSERT_EQ(view.history.size(), historyBefore + 1) << r.name;
      EXPECT_EQ(view.history[0], "Správně přeloženo cat") << r.name;
    } else {
      ASSERT_EQ(view.history.size(), historyBefore + 2) << r.name;
      EXPECT_EQ((Strings{view.history[0], view.history[1]}), (Strings{"Chybně přeloženo cat", "Správně má být kočka"}))
          << r.name;
    }
    EXPECT_EQ(view.answersCleared, clearedBefore + 1) << r.name;
    EXPECT_EQ(view.question, "cat") << r.name << ": the next draw, from the one pair";
  }
}

TEST_F(Drill, AnEmptyAnswerIsRightOnlyForAnEmptyWord) {
  source.Hold({""}, {""});
  drill.Start();
  drill.Check("");
  EXPECT_EQ(view.verdict, Verdict::Right);
  drill.Check("x");
  EXPECT_EQ(view.verdict, Verdict::Wrong);
  EXPECT_EQ(view.history.front(), "Chybně přeloženo ");
  EXPECT_EQ(Counts({Counter::Correct, Counter::Wrong}), (Strings{"1", "1"}));
}

TEST_F(Drill, SkipCountsNeitherRightNorWrongAndAddsTwoHistoryLines) {
  source.Hold({"cat"}, {"kočka"});
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  drill.Skip();
  EXPECT_EQ(view.verdict, Verdict::Skipped);
  EXPECT_EQ(view.rating, "Přeskočeno cat");
  EXPECT_EQ(view.history, (Strings{"Přeskočeno slovo cat", "Správně má být kočka"}));
  EXPECT_EQ(Counts({Counter::Correct, Counter::Wrong, Counter::Skipped}), (Strings{"0", "0", "1"}));
  EXPECT_EQ(view.answersCleared, 1);
}

TEST_F(Drill, ResetPutsEveryLabelBackAndTheTotalFollowsAtTheRefresh) {
  HoldPairs(source, 10);
  drill.Start();
  EXPECT_TRUE(view.running && drill.Running());
  drill.Check("a");
  drill.Skip();
  drill.TickSecond();
  drill.Refresh();
  EXPECT_EQ(Counts({Counter::Total, Counter::Seconds, Counter::WordsPerSecond}), (Strings{"2", "1", "2"}));

  drill.Reset();
  EXPECT_FALSE(view.running || drill.Running());
  EXPECT_EQ(view.question, "-----");
  EXPECT_EQ(view.rating, "Hodnocení");
  EXPECT_EQ(view.verdict, Verdict::None);
  EXPECT_TRUE(view.history.empty());
  EXPECT_EQ(Counts({Counter::Correct, Counter::Wrong, Counter::Skipped, Counter::Seconds, Counter::WordsPerSecond}),
            (Strings{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(view.counters[Counter::Total], "2") << "until the next refresh";
  drill.Refresh();
  EXPECT_EQ(view.counters[Counter::Total], "0");
}

TEST_F(Drill, TheRefreshTotalsAndAveragesInTheGeneralFloatFormat) {
  rtl::SetDecimalSeparator(',');
  struct Row {
    const char* right;
    const char* wrong;
    const char* seconds;
    const char* total;
    const char* perSecond;
  } rows[] = {
      {"7", "0", "3", "7", "2,33333333333333"},
      {"1", "0", "12500", "1", "8E-5"},
      {"6", "4", "4", "10", "2,5"},
      {"4", "2", "3", "6", "2"},
      {"50", "0", "0", "50", "2"},  // with no second counted the average keeps its value
  };
  for (const Row& r : rows) {
    view.counters[Counter::Correct] = r.right;
    view.counters[Counter::Wrong] = r.wrong;
    view.counters[Counter::Seconds] = r.seconds;
    drill.Refresh();
    EXPECT_EQ(Counts({Counter::Total, Counter::WordsPerSecond}), (Strings{r.total, r.perSecond}))
        << r.right << " + " << r.wrong << " in " << r.seconds;
  }
}

TEST_F(Drill, CountingGoesThroughTheCountersText) {
  HoldPairs(source, 2);
  drill.Start();
  view.counters[Counter::Correct] = "41";
  drill.Check(drill.Answer());
  EXPECT_EQ(view.counters[Counter::Correct], "42") << "one added to what the label says";
  view.counters[Counter::Seconds] = "9";
  drill.TickSecond();
  EXPECT_EQ(view.counters[Counter::Seconds], "10");
  view.counters[Counter::Skipped] = "x";
  EXPECT_EQ(ErrorOf([&] { drill.Skip(); }), "'x' is not a valid integer value");
}

TEST_F(Drill, DrawFailures) {
  struct Row {
    const char* name;
    Strings words1, words2;
    char separator;
    int skips;  // after START
    const char* error;
  } rows[] = {
      // 3 + 2 words: half of 5 is "2,5", which is no integer.
      {"an odd word count", {"x", "y", "z"}, {"p", "q"}, ',', 0, "'2,5' is not a valid integer value"},
      // 1 + 3 words make two pairs; the third draw picks pair 1, which the first list lacks.
      {"an index beyond the first list", {"x"}, {"p", "q", "r"}, '.', 2, "List index out of bounds (1)"},
  };
  for (const Row& r : rows) {
    rtl::Run fresh;
    FakeView freshView;
    freshView.mode = DrillMode::FirstToSecond;
    LearningDrill fromStart(source, freshView);
    source.Hold(r.words1, r.words2);
    rtl::SetDecimalSeparator(r.separator);
    std::string error = ErrorOf([&] { fromStart.Start(); });
    for (int i = 0; i < r.skips && error.empty(); ++i) error = ErrorOf([&] { fromStart.Skip(); });
    EXPECT_EQ(error, r.error) << r.name;
    EXPECT_TRUE(freshView.running) << r.name << ": the drill runs on";
  }
}

TEST_F(Drill, TheWordsAreReadFromTheMainWindowAtEachDraw) {
  HoldPairs(source, 10);
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  source.Hold({}, {});  // the main window cleared
  EXPECT_EQ(ErrorOf([&] { drill.Skip(); }), "List index out of bounds (0)");
  EXPECT_EQ(view.counters[Counter::Skipped], "1") << "the skip itself counted before the draw failed";
  EXPECT_EQ(view.history.size(), 2u);
  source.Hold({"pes"}, {"dog"});  // another dictionary loaded
  drill.Skip();
  EXPECT_EQ(view.question, "pes");
}

// The drill as an exam: every pair once, in a shuffled order, then the result and a
// repetition of the pairs missed.
namespace {

enum class Reply { Right, Wrong, Skip };

class Exam : public Drill {
 protected:
  void SetUp() override { drill.SetExam(true); }

  // The pair a question of HoldPairs' dictionary asks: "a7" and "b7" ask pair 7.
  static int PairOf(const String& question) { return std::stoi(question.substr(1)); }

  // START, then each question replied as `reply` says for its pair, until the exam
  // stops; the questions asked, in order. Stops after `limit` replies all the same.
  Strings Sit(const std::function<Reply(int pair)>& reply, int limit = 1000) {
    drill.Start();
    Strings asked;
    while (drill.Running() && static_cast<int>(asked.size()) < limit) {
      asked.push_back(view.question);
      switch (reply(PairOf(view.question))) {
        case Reply::Right: drill.Check(drill.Answer()); break;
        case Reply::Wrong: drill.Check("?"); break;
        case Reply::Skip: drill.Skip(); break;
      }
    }
    return asked;
  }
  Strings SitAll(Reply reply) {
    return Sit([reply](int) { return reply; });
  }
  static std::vector<int> PairsOf(const Strings& asked) {
    std::vector<int> pairs;
    for (const String& q : asked) pairs.push_back(PairOf(q));
    return pairs;
  }
  static std::vector<int> Sorted(std::vector<int> pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }
  static std::vector<int> Upto(int n) {
    std::vector<int> pairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pairs[static_cast<size_t>(i)] = i;
    return pairs;
  }
  static String Result(int right, int asked, int percent) {
    return "Zkoušení skončilo: správně " + std::to_string(right) + " z " + std::to_string(asked) + " (" +
           std::to_string(percent) + " %).";
  }
  // Pairs of "a0".. and "b0".., the lists as long as given.
  void HoldLists(int first, int second) {
    Strings a, b;
    for (int i = 0; i < first; ++i) a.push_back("a" + std::to_string(i));
    for (int i = 0; i < second; ++i) b.push_back("b" + std::to_string(i));
    source.Hold(a, b);
  }
};

}  // namespace

TEST_F(Exam, AsksEveryPairBothListsHaveExactlyOnceThenStops) {
  struct Row {
    const char* name;
    int first, second;  // the lists' lengths
    int pairs;
  } rows[] = {
      {"one pair", 1, 1, 1},
      {"two pairs", 2, 2, 2},
      {"ten pairs", 10, 10, 10},
      // 4 + 3 words: an odd count, which learning can't halve; the exam asks the three
      // pairs the shorter list has.
      {"a longer first list", 4, 3, 3},
      {"a longer second list", 2, 5, 2},
  };
  for (const Row& r : rows) {
    for (DrillMode mode : {DrillMode::Random, DrillMode::FirstToSecond, DrillMode::SecondToFirst}) {
      rtl::Run fresh;
      FakeView freshView;
      freshView.mode = mode;
      LearningDrill exam(source, freshView);
      exam.SetExam(true);
      HoldLists(r.first, r.second);
      exam.Start();
      std::vector<int> asked;
      while (exam.Running() && asked.size() < 100) {
        asked.push_back(PairOf(freshView.question));
        if (mode != DrillMode::Random) {
          EXPECT_EQ(freshView.question[0], mode == DrillMode::FirstToSecond ? 'a' : 'b') << r.name;
        }
        exam.Skip();
      }
      EXPECT_EQ(Sorted(asked), Upto(r.pairs)) << r.name;
      EXPECT_FALSE(exam.Running() || freshView.running) << r.name;
      EXPECT_EQ(freshView.question, "-----") << r.name;
      EXPECT_EQ(freshView.results, (Strings{Result(0, r.pairs, 0)})) << r.name;
    }
  }
}

TEST_F(Exam, TheOrderIsAShuffleWithTheRunsGenerator) {
  struct Row {
    const char* name;
    int pairs;
    DrillMode mode;
    int learningWordsBefore;  // drawn by learning before the exam
    Strings asked;
  } rows[] = {
      // clang-format off
      {"one pair draws nothing", 1, DrillMode::FirstToSecond, 0, {"a0"}},
      {"two pairs", 2, DrillMode::FirstToSecond, 0, {"a1", "a0"}},
      {"three pairs", 3, DrillMode::SecondToFirst, 0, {"b1", "b2", "b0"}},
      {"ten pairs", 10, DrillMode::FirstToSecond, 0, {"a4", "a2", "a8", "a5", "a3", "a7", "a1", "a6", "a9", "a0"}},
      // The shuffle first, then a direction for each pair as it is asked.
      {"ten pairs, random direction", 10, DrillMode::Random, 0,
       {"a4", "a2", "a8", "a5", "b3", "a7", "a1", "b6", "a9", "b0"}},
      // Two learning words in one direction take two draws; the exam goes on from there.
      {"after two learning words", 10, DrillMode::FirstToSecond, 2,
       {"a7", "a6", "a3", "a5", "a0", "a9", "a4", "a2", "a1", "a8"}},
      // clang-format on
  };
  for (const Row& r : rows) {
    rtl::Run fresh;
    FakeView freshView;
    freshView.mode = r.mode;
    LearningDrill d(source, freshView);
    HoldPairs(source, r.pairs);
    if (r.learningWordsBefore > 0) {
      d.Start();
      for (int i = 1; i < r.learningWordsBefore; ++i) d.Skip();
    }
    d.SetExam(true);
    d.Start();
    Strings asked;
    while (d.Running() && asked.size() < 100) {
      asked.push_back(freshView.question);
      d.Check(d.Answer());
    }
    EXPECT_EQ(asked, r.asked) << r.name;
  }
}

TEST_F(Exam, TheResultCountsTheRightAnswersAndRoundsTheShare) {
  struct Row {
    int pairs, right;
    int percent;
  } rows[] = {
      // clang-format off
      {1, 0, 0},   {1, 1, 100}, {2, 1, 50}, {3, 1, 33},  {3, 2, 67},
      {8, 1, 13},  // 12.5 rounds up
      {8, 5, 63},  // 62.5 too
      {200, 1, 1},    // 0.5
      {200, 199, 100},  // 99.5
      {7, 6, 86},
      // clang-format on
  };
  for (const Row& r : rows) {
    rtl::Run fresh;
    FakeView freshView;
    freshView.mode = DrillMode::Random;
    LearningDrill exam(source, freshView);
    exam.SetExam(true);
    HoldPairs(source, r.pairs);
    exam.Start();
    // The first `right` questions right, then wrong and skipped by turns.
    for (int n = 0; exam.Running() && n < 1000; ++n) {
      if (n < r.right)
        exam.Check(exam.Answer());
      else if ((n - r.right) % 2 == 1)
        exam.Check(exam.Answer() + " ");
      else
        exam.Skip();
    }
    const std::string row = std::to_string(r.right) + " of " + std::to_string(r.pairs);
    EXPECT_EQ(freshView.results, (Strings{Result(r.right, r.pairs, r.percent)})) << row;
    EXPECT_FALSE(freshView.runningAtResult) << row << ": the box comes once the exam has stopped";
    EXPECT_EQ(freshView.questionAtResult, "-----") << row;
    const int wrong = (r.pairs - r.right) / 2, skipped = r.pairs - r.right - wrong;
    EXPECT_EQ((Strings{freshView.counters[Counter::Correct], freshView.counters[Counter::Wrong],
                       freshView.counters[Counter::Skipped]}),
              (Strings{std::to_string(r.right), std::to_string(wrong), std::to_string(skipped)}))
        << row << ": the counters stay on screen";
    EXPECT_EQ(freshView.history.size(), static_cast<size_t>(r.right + 2 * (r.pairs - r.right))) << row;
  }
}

TEST_F(Exam, TheEndKeepsTheCountersTheVerdictAndTheHistory) {
  HoldPairs(source, 2);
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  drill.TickSecond();
  drill.Check(drill.Answer());
  drill.TickSecond();
  drill.Check("x");  // the last pair, a1 then a0
  EXPECT_FALSE(view.running);
  EXPECT_EQ(view.question, "-----");
  EXPECT_EQ(view.rating, "Chybně přeloženo a0");
  EXPECT_EQ(view.verdict, Verdict::Wrong);
  EXPECT_EQ(view.history, (Strings{"Chybně přeloženo a0", "Správně má být b0", "Správně přeloženo a1"}));
  drill.Refresh();
  EXPECT_EQ(Counts({Counter::Correct, Counter::Wrong, Counter::Total, Counter::Seconds, Counter::WordsPerSecond}),
            (Strings{"1", "1", "2", "2", "1"}));
  EXPECT_EQ(view.results, (Strings{Result(1, 2, 50)}));
}

TEST_F(Exam, TheNextStartRepeatsExactlyThePairsMissedAndResetGoesBackToTheWhole) {
  HoldPairs(source, 10);
  // Pairs 2 and 7 wrong, 5 skipped, the rest right.
  const auto reply = [](int pair) {
    return pair == 2 || pair == 7 ? Reply::Wrong : pair == 5 ? Reply::Skip : Reply::Right;
  };
  EXPECT_EQ(Sorted(PairsOf(Sit(reply))), Upto(10));
  EXPECT_EQ(view.results.back(), Result(7, 10, 70));
  EXPECT_EQ(drill.RepetitionDue(), (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(view.repetitionDue, 3);

  // The repetition: those three once each; pair 7 missed again.
  const Strings repeated = Sit([](int pair) { return pair == 7 ? Reply::Skip : Reply::Right; });
  EXPECT_EQ(Sorted(PairsOf(repeated)), (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(view.results.back(), Result(2, 3, 67)) << "the box reports on the repetition";
  EXPECT_EQ(view.repetitionDue, 1);
  EXPECT_EQ(view.counters[Counter::Correct], "9") << "the counters go on from the exam until a reset";
  EXPECT_EQ(view.history.size(), 7u + 2 * 3 + 2 + 2);

  // Now only pair 7, and once it is right nothing is due: the next start is a whole exam.
  EXPECT_EQ(PairsOf(SitAll(Reply::Right)), (std::vector<int>{7}));
  EXPECT_EQ(view.results.back(), Result(1, 1, 100));
  EXPECT_EQ(view.repetitionDue, 0);
  EXPECT_TRUE(drill.RepetitionDue().empty());
  EXPECT_EQ(Sorted(PairsOf(SitAll(Reply::Skip))), Upto(10));
  EXPECT_EQ(view.repetitionDue, 10) << "all skipped, all due";

  // Reset drops the repetition due, at rest or half way through it.
  drill.Reset();
  EXPECT_EQ(view.repetitionDue, 0);
  EXPECT_EQ(Sorted(PairsOf(SitAll(Reply::Wrong))), Upto(10));
  drill.Start();
  drill.Skip();
  drill.Reset();
  EXPECT_EQ(Sorted(PairsOf(SitAll(Reply::Right))), Upto(10));
  EXPECT_EQ(view.results.back(), Result(10, 10, 100));
}

TEST_F(Exam, LearningAfterAnExamDrawsOnFromTheGenerator) {
  // An exam of three pairs in one direction shuffles with two draws, as many as
  // learning's first word takes: learning then asks the run's 8, 2, 3.
  HoldPairs(source, 3);
  view.mode = DrillMode::FirstToSecond;
  EXPECT_EQ(SitAll(Reply::Wrong), (Strings{"a1", "a2", "a0"}));
  drill.SetExam(false);
  EXPECT_EQ(view.repetitionDue, 0) << "learning has no repetition";
  EXPECT_EQ(view.counters[Counter::Wrong], "0") << "the switch resets the drill";
  HoldPairs(source, 10);
  view.mode = DrillMode::Random;
  EXPECT_EQ(Questions(2), (Strings{"a8", "b2", "a3"}));
  drill.Skip();
  EXPECT_TRUE(drill.Running()) << "learning has no end";
  EXPECT_EQ(view.results.size(), 1u) << "only the exam's box";
}

TEST_F(Exam, ClearingTheDictionaryMakesTheNextDrawFailAndAReloadGoesOn) {
  HoldPairs(source, 10);
  view.mode = DrillMode::FirstToSecond;
  drill.Start();
  drill.Check(drill.Answer());  // a4, then a2 is asked
  ASSERT_EQ(view.question, "a2");
  source.Hold({}, {});  // the main window cleared
  EXPECT_EQ(ErrorOf([&] { drill.Check(drill.Answer()); }), "List index out of bounds (8)");
  EXPECT_TRUE(drill.Running());
  EXPECT_EQ(view.question, "a2") << "the old question stays, as after learning's failed draws";
  EXPECT_EQ(view.counters[Counter::Correct], "2");

  // The same dictionary loaded again: the question on screen, rated already, is rated
  // again as learning would, but counts in the exam once; pair 8 comes next.
  HoldPairs(source, 10);
  drill.Skip();
  EXPECT_EQ(view.question, "a8");
  std::vector<int> asked{4, 2};
  while (drill.Running() && asked.size() < 100) {
    asked.push_back(PairOf(view.question));
    drill.Check(drill.Answer());
  }
  EXPECT_EQ(Sorted(asked), Upto(10));
  EXPECT_EQ(view.results, (Strings{Result(10, 10, 100)}));
}

TEST_F(Exam, AnEmptyDictionaryIsNotExaminedAndSaysSoUntilOneIsLoaded) {
  EXPECT_EQ(ErrorOf([&] { drill.Start(); }), "");
  EXPECT_FALSE(drill.Running() || view.running) << "nothing to ask: the drill stays idle";
  EXPECT_EQ(view.results, (Strings{"Slovník je prázdný."}));

  HoldPairs(source, 3);
  drill.Start();
  std::vector<int> asked;
  while (drill.Running() && asked.size() < 100) {
    asked.push_back(PairOf(view.question));
    drill.Check(drill.Answer());
  }
  EXPECT_EQ(Sorted(asked), Upto(3));
  EXPECT_EQ(view.results, (Strings{"Slovník je prázdný.", Result(3, 3, 100)}));
}

TEST_F(Exam, UnloadingTheDictionaryDropsTheRepetitionDue) {
  HoldPairs(source, 4);
  SitAll(Reply::Skip);
  ASSERT_EQ(view.repetitionDue, 4);
  drill.DropRepetition();
  EXPECT_EQ(view.repetitionDue, 0);
  EXPECT_TRUE(drill.RepetitionDue().empty());
  HoldPairs(source, 2);  // another dictionary
  EXPECT_EQ(Sorted(PairsOf(SitAll(Reply::Right))), Upto(2));
}
