#include "trainer/LearningDrill.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Unicode.h"

namespace trainer {

using Counter = DrillView::Counter;

int LearningDrill::CounterValue(Counter counter) const { return rtl::StrToInt(view_.CounterText(counter)); }

void LearningDrill::CountOne(Counter counter) {
  view_.SetCounterText(counter, rtl::IntToStr(static_cast<long long>(CounterValue(counter)) + 1));
}

void LearningDrill::Draw() {
  // The number of pairs goes through the text of half the word count, so an odd count
  // fails here with "'5,5' is not a valid integer value".
  const double words = rtl::StrToFloat(source_.WordCountText());
  const int pairs = rtl::StrToInt(rtl::FloatToStr(words / 2.0));
  const int i = static_cast<int>(rtl::Random(static_cast<std::uint32_t>(pairs)));
  DrillMode mode = view_.Mode();
  if (mode == DrillMode::Random) mode = rtl::Random(2) == 0 ? DrillMode::FirstToSecond : DrillMode::SecondToFirst;
  if (mode == DrillMode::FirstToSecond) {
    question_ = source_.Word1(i);
    answer_ = source_.Word2(i);
  } else {
    question_ = source_.Word2(i);
    answer_ = source_.Word1(i);
  }
  view_.SetQuestionText(question_);
}

void LearningDrill::Start() {
  view_.SetRunning(true);
  running_ = true;
  Draw();
}

void LearningDrill::Check(const String& typed) {
  // Both in composed form: "ñ" typed with a dead key is the "ñ" of a file that holds an
  // "n" and a combining tilde.
  if (rtl::Composed(typed) == rtl::Composed(answer_)) {
    view_.SetRating("Správně přeloženo " + view_.QuestionText(), Verdict::Right);
    CountOne(Counter::Correct);
    view_.InsertHistory("Správně přeloženo " + question_);
  } else {
    view_.SetRating("Chybně přeloženo " + view_.QuestionText(), Verdict::Wrong);
    CountOne(Counter::Wrong);
    view_.InsertHistory("Správně má být " + answer_);
    view_.InsertHistory("Chybně přeloženo " + question_);
  }
  view_.ClearAnswer();
  Draw();
}

void LearningDrill::Skip() {
  view_.SetRating("Přeskočeno " + view_.QuestionText(), Verdict::Skipped);
  CountOne(Counter::Skipped);
  view_.InsertHistory("Správně má být " + answer_);
  view_.InsertHistory("Přeskočeno slovo " + question_);
  view_.ClearAnswer();
  Draw();
}

void LearningDrill::Reset() {
  view_.SetRunning(false);
  running_ = false;
  view_.SetQuestionText("-----");
  view_.ClearAnswer();
  for (Counter c : {Counter::Correct, Counter::Wrong, Counter::Skipped, Counter::Seconds, Counter::WordsPerSecond})
    view_.SetCounterText(c, "0");
  view_.SetRating("Hodnocení", Verdict::None);
  view_.ClearHistory();
}

void LearningDrill::TickSecond() { CountOne(Counter::Seconds); }

void LearningDrill::Refresh() {
  const long long total = static_cast<long long>(CounterValue(Counter::Correct)) + CounterValue(Counter::Wrong) +
                          CounterValue(Counter::Skipped);
  view_.SetCounterText(Counter::Total, rtl::IntToStr(total));
  const String seconds = view_.CounterText(Counter::Seconds);
  if (seconds != "0")
    view_.SetCounterText(Counter::WordsPerSecond,
                         rtl::FloatToStr(static_cast<double>(total) / rtl::StrToInt(seconds)));
}

}  // namespace trainer
