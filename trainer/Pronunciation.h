// The learning window's speaker button: what it says, in which voice, and whether it
// can. While a question waits for its answer it says the question; once an answer is
// rated, the next press says that pair's right answer (the word the history names),
// and the press after it the question now waiting. Nothing is said unless asked.
//
// The voice is the one for the list's language name. Where there is none, or no
// engine, the button is greyed and its tooltip says so; speech never shows a box.
#pragma once

#include "platform/vcl/Speech.h"
#include "trainer/LearningDrill.h"

namespace trainer {

class Pronunciation {
 public:
  // The key that presses the button, shown in its tooltip.
  static constexpr const char* kKey = "F5";

  Pronunciation(vcl::TButton& button, const LearningDrill& drill, const DrillSource& source, vcl::Speaker& speaker);
  ~Pronunciation();

  // The pair on screen is being rated: its right answer is what the next press says.
  void Rated();
  // The history was cleared (a reset): nothing rated is left to say.
  void Forget();
  // Says what the button stands for now.
  void Speak();
  // The question or the drill's state changed: the button follows.
  void Update();

 private:
  struct Words {
    String text;
    String language;
  };
  enum class Target { Nothing, RatedAnswer, Question };
  Target Now(Words& words) const;

  vcl::TButton& button_;
  const LearningDrill& drill_;
  const DrillSource& source_;
  vcl::Speaker& speaker_;
  Words rated_;
  bool hasRated_ = false;
  bool ratedSaid_ = false;
};

}  // namespace trainer
