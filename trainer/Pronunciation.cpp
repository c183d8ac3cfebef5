#include "trainer/Pronunciation.h"

namespace trainer {

Pronunciation::Pronunciation(vcl::TButton& button, const LearningDrill& drill, const DrillSource& source,
                             vcl::Speaker& speaker)
    : button_(button), drill_(drill), source_(source), speaker_(speaker) {
  speaker_.OnVoicesKnown = [this] { Update(); };
  Update();
}

Pronunciation::~Pronunciation() { speaker_.OnVoicesKnown = nullptr; }

void Pronunciation::Rated() {
  rated_ = {drill_.Answer(), drill_.QuestionFromFirst() ? source_.Language2() : source_.Language1()};
  hasRated_ = true;
  ratedSaid_ = false;
}

void Pronunciation::Forget() {
  hasRated_ = false;
  Update();
}

// The rated pair's answer until it has been said while another question waits; the
// question while the drill runs; after an exam's end the last answer, again and again.
Pronunciation::Target Pronunciation::Now(Words& words) const {
  if (hasRated_ && (!ratedSaid_ || !drill_.Running())) {
    words = rated_;
    return Target::RatedAnswer;
  }
  if (!drill_.Running()) return Target::Nothing;
  words = {drill_.Question(), drill_.QuestionFromFirst() ? source_.Language1() : source_.Language2()};
  return Target::Question;
}

void Pronunciation::Speak() {
  Words words;
  const Target target = Now(words);
  if (target == Target::Nothing) return;
  if (target == Target::RatedAnswer) ratedSaid_ = true;
  speaker_.Say(words.text, words.language);
  Update();
}

void Pronunciation::Update() {
  const String ready = String("Přečíst nahlas (") + kKey + ")";
  Words words;
  if (Now(words) == Target::Nothing) {
    button_.SetEnabled(false);
    button_.SetHint(ready);
    return;
  }
  // Unknown while the engine looks: a press meanwhile is said once it has.
  const bool missing = speaker_.Voice(words.language) == vcl::VoiceState::Missing;
  button_.SetEnabled(!missing);
  button_.SetHint(missing ? "Pro jazyk „" + words.language + "“ není k dispozici hlas." : ready);
}

}  // namespace trainer
