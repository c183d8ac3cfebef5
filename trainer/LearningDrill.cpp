#include "trainer/LearningDrill.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Unicode.h"
#include "trainer/Clock.h"

namespace trainer {

using Counter = DrillView::Counter;

namespace {

// A Fisher-Yates shuffle drawn with the run's generator: the last place is filled
// from all, the one before it from the rest, down to the second.
void Shuffle(std::vector<int>& pairs) {
  for (std::size_t i = pairs.size(); i > 1; --i) {
    const std::size_t j = rtl::Random(static_cast<std::uint32_t>(i));
    std::swap(pairs[i - 1], pairs[j]);
  }
}

// "Zkoušení skončilo: správně 7 z 8 (88 %).": the share rounded to a whole percent,
// halves up.
String ExamResult(int right, int asked) {
  const long long percent = asked == 0 ? 0 : (200LL * right + asked) / (2LL * asked);
  return "Zkoušení skončilo: správně " + rtl::IntToStr(right) + " z " + rtl::IntToStr(asked) + " (" +
         rtl::IntToStr(percent) + " %).";
}

}  // namespace

int LearningDrill::CounterValue(Counter counter) const { return rtl::StrToInt(view_.CounterText(counter)); }

void LearningDrill::CountOne(Counter counter) {
  view_.SetCounterText(counter, rtl::IntToStr(static_cast<long long>(CounterValue(counter)) + 1));
}

void LearningDrill::Draw() {
  switch (activity_) {
    case Activity::Learning: DrawAtRandom(); break;
    case Activity::Exam: DrawExamPair(); break;
    case Activity::Repetition: DrawRepetition(); break;
  }
}

void LearningDrill::DrawAtRandom() {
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
  forward_ = mode == DrillMode::FirstToSecond;
  view_.SetQuestionText(question_);
}

void LearningDrill::PlanExam() {
  // A repetition asks the pairs missed last time; otherwise every pair both lists have.
  plan_ = std::move(due_);
  due_.clear();
  if (plan_.empty()) {
    plan_.resize(static_cast<std::size_t>(std::max(0, std::min(source_.Words1Count(), source_.Words2Count()))));
    std::iota(plan_.begin(), plan_.end(), 0);
  }
  Shuffle(plan_);
  next_ = 0;
  right_ = 0;
  missed_.clear();
  planned_ = !plan_.empty();
}

void LearningDrill::DrawExamPair() {
  if (!planned_) PlanExam();
  // No pair to ask (nothing loaded): the draw fails as a learning draw from an empty
  // list does, and the next one looks at the dictionary again.
  if (!planned_) throw rtl::EListError(0);
  const int pair = plan_[next_];
  DrillMode mode = view_.Mode();
  if (mode == DrillMode::Random) mode = rtl::Random(2) == 0 ? DrillMode::FirstToSecond : DrillMode::SecondToFirst;
  // Both words are read before either is taken: a failed draw (the dictionary cleared
  // meanwhile) leaves the pair to be drawn again.
  const bool forward = mode == DrillMode::FirstToSecond;
  String question(forward ? source_.Word1(pair) : source_.Word2(pair));
  String answer(forward ? source_.Word2(pair) : source_.Word1(pair));
  question_ = std::move(question);
  answer_ = std::move(answer);
  forward_ = forward;
  current_ = pair;
  open_ = true;
  ++next_;
  view_.SetQuestionText(question_);
  view_.ShowProgress(static_cast<int>(next_), static_cast<int>(plan_.size()));
}

Directions DirectionsOf(DrillMode mode) {
  switch (mode) {
    case DrillMode::FirstToSecond: return Directions::First;
    case DrillMode::SecondToFirst: return Directions::Second;
    case DrillMode::Random: break;
  }
  return Directions::Both;
}

bool LearningDrill::StartRepetition() {
  memory_ = source_.Memory();
  if (!memory_ || memory_->Pairs() == 0) {
    view_.ShowResult("Slovník je prázdný.");
    return false;
  }
  memory_->FollowClock();
  sitting_ = std::make_unique<Sitting>(*memory_);
  asked_.reset();
  toldNotKept_ = false;
  if (memory_->ReadProblem()) {
    toldNotKept_ = true;
    view_.ShowResult(*memory_->ReadProblem());
  }
  return true;
}

void LearningDrill::DrawRepetition() {
  // A dictionary cleared meanwhile fails as a draw from an empty list does; one loaded
  // meanwhile starts a sitting of its own.
  DictionaryMemory* memory = source_.Memory();
  if (!memory) throw rtl::EListError(0);
  if (memory != memory_ || !sitting_) {
    memory_ = memory;
    sitting_ = std::make_unique<Sitting>(*memory_);
  }
  const std::optional<SittingQuestion> q =
      sitting_->Next(DirectionsOf(view_.Mode()), [] { return rtl::Random(2) == 0 ? 0 : 1; });
  if (!q) {
    FinishSitting();
    return;
  }
  const bool forward = q->direction == 0;
  String question(forward ? source_.Word1(q->pair) : source_.Word2(q->pair));
  String answer(forward ? source_.Word2(q->pair) : source_.Word1(q->pair));
  question_ = std::move(question);
  answer_ = std::move(answer);
  forward_ = forward;
  asked_ = q;
  view_.SetQuestionText(question_);
  view_.ShowProgress(sitting_->Answers() + 1, sitting_->Planned(DirectionsOf(view_.Mode())));
}

void LearningDrill::RecordRepetition(bool right) {
  if (!asked_) return;  // rated already
  const SittingQuestion q = *asked_;
  asked_.reset();
  DictionaryMemory* memory = source_.Memory();
  if (!memory) return;  // cleared: nothing to keep the answer in
  // A dictionary loaded again meanwhile keeps the answer where the same pair stands.
  if (memory != memory_) {
    const bool forward = q.direction == 0;
    if (q.pair >= memory->Pairs() || source_.Word1(q.pair) != (forward ? question_ : answer_) ||
        source_.Word2(q.pair) != (forward ? answer_ : question_))
      return;
  }
  const std::optional<String> problem = memory->Record(q.pair, q.direction, right, Now());
  if (sitting_ && memory == memory_) sitting_->Answered(q, right);
  view_.MemoryChanged();
  if (problem && !toldNotKept_) {
    toldNotKept_ = true;
    view_.ShowResult(*problem);
  }
}

void LearningDrill::FinishSitting() {
  view_.SetRunning(false);
  running_ = false;
  view_.SetQuestionText("-----");
  view_.ShowProgress(0, 0);
  const String message = DoneForTodayMessage(*memory_, DirectionsOf(view_.Mode()));
  sitting_.reset();
  view_.ShowResult(message);
}

void LearningDrill::Answered(bool right) {
  if (activity_ == Activity::Repetition) RecordRepetition(right);
  if (activity_ != Activity::Exam) {
    Draw();
    return;
  }
  // A pair counts once: after a failed draw the question on screen was rated already.
  if (open_) {
    open_ = false;
    if (right)
      ++right_;
    else
      missed_.push_back(current_);
  }
  if (planned_ && next_ == plan_.size())
    FinishExam();
  else
    Draw();
}

void LearningDrill::FinishExam() {
  // Stopped as a reset stops the drill, with the counters, the verdict and the history
  // left on screen.
  const int asked = static_cast<int>(plan_.size());
  planned_ = false;
  due_ = missed_;
  std::sort(due_.begin(), due_.end());
  view_.SetRunning(false);
  running_ = false;
  view_.SetQuestionText("-----");
  view_.ShowProgress(0, 0);
  view_.ShowRepetitionDue(static_cast<int>(due_.size()));
  view_.ShowResult(ExamResult(right_, asked));
}

void LearningDrill::SetActivity(Activity activity) {
  activity_ = activity;
  Reset();
}

void LearningDrill::ForgetMemory() {
  // The question on screen stays asked: its answer is kept in the next memory, where
  // the same pair stands.
  memory_ = nullptr;
  sitting_.reset();
}

void LearningDrill::DropRepetition() {
  if (due_.empty()) return;
  due_.clear();
  view_.ShowRepetitionDue(0);
}

void LearningDrill::Start() {
  // An exam or a repetition of no pairs is not started; learning fails at its draw.
  if (activity_ == Activity::Exam && due_.empty() && std::min(source_.Words1Count(), source_.Words2Count()) <= 0) {
    view_.ShowResult("Slovník je prázdný.");
    return;
  }
  if (activity_ == Activity::Repetition && !StartRepetition()) return;
  view_.SetRunning(true);
  running_ = true;
  if (activity_ == Activity::Exam) {
    planned_ = false;  // a new exam, or the repetition due
    open_ = false;
    view_.ShowRepetitionDue(0);
  }
  Draw();
}

void LearningDrill::Check(const String& typed) {
  // Both in composed form: "ñ" typed with a dead key is the "ñ" of a file that holds an
  // "n" and a combining tilde.
  const bool right = rtl::Composed(typed) == rtl::Composed(answer_);
  if (right) {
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
  Answered(right);
}

void LearningDrill::Skip() {
  view_.SetRating("Přeskočeno " + view_.QuestionText(), Verdict::Skipped);
  CountOne(Counter::Skipped);
  view_.InsertHistory("Správně má být " + answer_);
  view_.InsertHistory("Přeskočeno slovo " + question_);
  view_.ClearAnswer();
  Answered(false);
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
  // The next exam asks the whole dictionary.
  planned_ = false;
  open_ = false;
  missed_.clear();
  due_.clear();
  view_.ShowRepetitionDue(0);
  sitting_.reset();
  asked_.reset();
  memory_ = nullptr;
  view_.ShowProgress(0, 0);
}

void LearningDrill::TickSecond() { CountOne(Counter::Seconds); }

void LearningDrill::Refresh() {
  const long long total = static_cast<long long>(CounterValue(Counter::Correct)) + CounterValue(Counter::Wrong) +
                          CounterValue(Counter::Skipped);
  view_.SetCounterText(Counter::Total, rtl::IntToStr(total));
  const String seconds = view_.CounterText(Counter::Seconds);
  if (seconds != "0")
    view_.SetCounterText(Counter::WordsPerSecond, rtl::FloatToStr(static_cast<double>(total) / rtl::StrToInt(seconds)));
}

}  // namespace trainer
