// A speaker for the window tests: it records what it was asked to say and in which
// language's voice, and answers for the voices as a test sets them, Unknown until the
// test says the engine has looked (Known), as the system's does from its thread.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include "platform/vcl/Speech.h"

namespace testsupport {

struct Said {
  String text;
  String language;
  bool operator==(const Said&) const = default;
};
inline void PrintTo(const Said& said, std::ostream* os) { *os << '"' << said.text << "\" in " << said.language; }

class RecordingSpeaker : public vcl::Speaker {
 public:
  vcl::VoiceState Voice(const String& languageName) override {
    asked.push_back(languageName);
    if (!known_) return vcl::VoiceState::Unknown;
    return everyLanguage || voices.count(languageName) ? vcl::VoiceState::Available : vcl::VoiceState::Missing;
  }
  void Say(const String& text, const String& languageName) override { said.push_back({text, languageName}); }
  // The engine has looked: the voices are those in `voices`.
  void Known() {
    known_ = true;
    if (OnVoicesKnown) OnVoicesKnown();
  }

  std::map<String, bool> voices;  // the language names that have a voice
  bool everyLanguage = false;     // or every one has
  std::vector<String> asked;      // every language asked about, in order
  std::vector<Said> said;

 private:
  bool known_ = false;
};

}  // namespace testsupport
