// The learning drill: draws a word pair from the dictionary loaded in the main window,
// asks one word, rates the typed translation by exact comparison, counts right, wrong
// and skipped answers, keeps the history newest first and measures the time.
//
// The counters live where the user sees them: each counting step parses the text of
// its label, adds one and writes the sum back, and the refresh reads the labels the
// same way. The word count, too, is read from the main window's label at every draw,
// so clearing or reloading the main window affects a running drill at its next draw.
// The pairs come from the run's draw generator, which is never reseeded.
//
// As an exam the drill asks every pair of the dictionary once, in an order shuffled
// with the same generator, and stops after the last one with the result in a box; the
// pairs answered wrong or skipped are asked again, once each, at the next start, until
// a reset goes back to the whole dictionary.
//
// As a repetition ("Opakování") the drill asks what the learner's memory of the
// dictionary says is due, then new pairs (Sitting.h), records every answer in that
// memory and its log, and stops when nothing is left for today.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "trainer/DictionaryMemory.h"
#include "trainer/Sitting.h"

namespace trainer {

enum class DrillMode { FirstToSecond, SecondToFirst, Random };

// What the learning window is for: learning at random, an exam, or a repetition.
enum class Activity { Learning, Exam, Repetition };

// The directions a repetition asks in for a choice of direction.
Directions DirectionsOf(DrillMode mode);

// How the last answer was rated; None before any answer and after a reset. The window
// decides how each looks.
enum class Verdict { None, Right, Wrong, Skipped };

// What the drill reads from the main window at the moment of each draw.
class DrillSource {
 public:
  virtual ~DrillSource() = default;
  virtual String WordCountText() const = 0;
  // Word i of a list, valid until the list changes; an index outside it throws "List
  // index out of bounds (%d)".
  virtual std::string_view Word1(int index) const = 0;
  virtual std::string_view Word2(int index) const = 0;
  // The lengths of the two lists; an exam asks the pairs both lists have.
  virtual int Words1Count() const = 0;
  virtual int Words2Count() const = 0;
  // The lists' language names as the dictionary gives them, for the speaker button.
  virtual String Language1() const { return {}; }
  virtual String Language2() const { return {}; }
  // The learner's memory of the loaded dictionary, made when first asked for; null
  // when nothing is loaded.
  virtual DictionaryMemory* Memory() const { return nullptr; }
};

// The learning window as the drill sees it.
class DrillView {
 public:
  enum class Counter { Correct, Wrong, Skipped, Total, Seconds, WordsPerSecond };
  virtual ~DrillView() = default;
  virtual String CounterText(Counter counter) const = 0;
  virtual void SetCounterText(Counter counter, const String& text) = 0;
  virtual String QuestionText() const = 0;
  virtual void SetQuestionText(const String& text) = 0;
  virtual void SetRating(const String& text, Verdict verdict) = 0;
  virtual void InsertHistory(const String& line) = 0;  // at the top
  virtual void ClearHistory() = 0;
  virtual void ClearAnswer() = 0;
  // Running: "START" disabled, the other buttons enabled and the seconds ticking;
  // idle the other way round.
  virtual void SetRunning(bool running) = 0;
  virtual DrillMode Mode() const = 0;
  // "Zbývá zopakovat: %d" while a repetition of that many pairs is due, and "Reset"
  // enabled to drop it though the drill is idle; 0 hides the label.
  virtual void ShowRepetitionDue(int pairs) = 0;
  // The information box with an exam's result; returns when the user has closed it.
  virtual void ShowResult(const String& message) = 0;
  // "3 z 20" while an exam or a repetition runs; (0, 0) hides it.
  virtual void ShowProgress(int /*at*/, int /*of*/) {}
  // The learner's memory has changed (an answer was recorded).
  virtual void MemoryChanged() {}
};

class LearningDrill {
 public:
  LearningDrill(const DrillSource& source, DrillView& view) : source_(source), view_(view) {}

  void Start();
  void Check(const String& typed);
  void Skip();
  void Reset();
  void TickSecond();
  void Refresh();
  void Draw();

  // Learning, an exam or a repetition; a change resets the drill.
  void SetActivity(Activity activity);
  Activity CurrentActivity() const { return activity_; }
  void SetExam(bool exam) { SetActivity(exam ? Activity::Exam : Activity::Learning); }
  bool Exam() const { return activity_ == Activity::Exam; }
  // Whether switching the activity now would throw away something under way: an exam
  // running or its repetition due, or a sitting of a repetition.
  bool UnderWay() const {
    return (activity_ == Activity::Exam && (running_ || !due_.empty())) ||
           (activity_ == Activity::Repetition && running_);
  }
  // The dictionary was unloaded: a repetition due of its pairs is dropped.
  void DropRepetition();
  // The memory of the loaded dictionary is about to go: a sitting planned from it is
  // planned again from the next one at its next draw.
  void ForgetMemory();

  const String& Question() const { return question_; }
  const String& Answer() const { return answer_; }
  // Whether the question shown is a word of the first list (and the answer of the second).
  bool QuestionFromFirst() const { return forward_; }
  bool Running() const { return running_; }
  // The pairs the next start of an exam repeats; none when it asks the whole dictionary.
  const std::vector<int>& RepetitionDue() const { return due_; }

 private:
  void CountOne(DrillView::Counter counter);
  int CounterValue(DrillView::Counter counter) const;
  void DrawAtRandom();
  void DrawExamPair();
  void PlanExam();
  void Answered(bool right);
  void FinishExam();
  bool StartRepetition();
  void DrawRepetition();
  void RecordRepetition(bool right);
  void FinishSitting();

  const DrillSource& source_;
  DrillView& view_;
  String question_;
  String answer_;
  bool forward_ = true;
  bool running_ = false;

  Activity activity_ = Activity::Learning;
  // The exam under way: its pairs in the order asked, the position of the next one to
  // draw, the pair shown and whether it is still to be rated (a failed draw leaves a
  // pair already rated on screen), the right answers and the pairs missed.
  std::vector<int> plan_;
  std::size_t next_ = 0;
  bool planned_ = false;
  int current_ = 0;
  bool open_ = false;
  int right_ = 0;
  std::vector<int> missed_;
  // The pairs missed in the last exam, asked at the next start.
  std::vector<int> due_;

  // The sitting of a repetition under way, the memory it was planned from, the
  // question on screen, and whether the learner was told that answers are not kept.
  DictionaryMemory* memory_ = nullptr;
  std::unique_ptr<Sitting> sitting_;
  std::optional<SittingQuestion> asked_;
  bool toldNotKept_ = false;
};

}  // namespace trainer
