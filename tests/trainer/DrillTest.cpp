// The learning drill against a small fake of what it reads (the main window's word
// count and lists) and what it shows (the learning window's labels, rating, history,
// answer field and buttons). The counters live in the fake as texts, as they live in
// the window's labels. Each test is a run of its own: the draw generator starts at 0.
#include <gtest/gtest.h>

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
  const String& Word1(int index) const override { return At(words1, index); }
  const String& Word2(int index) const override { return At(words2, index); }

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
      {"exact, with Czech letters", "kočka", Verdict::Right},
      {"letter case differs", "Kočka", Verdict::Wrong},
      {"trailing space", "kočka ", Verdict::Wrong},
      {"leading space", " kočka", Verdict::Wrong},
      {"without the háček", "kocka", Verdict::Wrong},
      {"empty answer", "", Verdict::Wrong},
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
