// Words read aloud: a speaker that says a text in the language a word list is named
// after ("Angličtina", "Français", "en-GB"), and the small button with a loudspeaker
// drawn on it that asks for it.
//
// The system's speaker is Qt's text to speech (on Debian speech-dispatcher and its
// voices, espeak-ng's among them). Nothing of it is set up before the first question
// asked of it; it is then set up in a thread of its own, so that a missing or slow
// engine never holds up a window or a key. Speech never shows a box: a language
// without a voice, or no engine at all, is only a voice that is missing.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Strings.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum class VoiceState { Unknown, Available, Missing };

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Whether a voice speaks the language so named. Unknown until the engine has
  // looked, which this asks it to; OnVoicesKnown then runs, in the program's own
  // thread and through the guarded dispatch, and the answer is known.
  virtual VoiceState Voice(const String& languageName) = 0;
  // Says the text in that language's voice, cutting short what it was saying; nothing
  // where there is no voice. Returns at once.
  virtual void Say(const String& text, const String& languageName) = 0;
  std::function<void()> OnVoicesKnown;
};

// Qt's text to speech, with the engine given ("speechd"), or Qt's first one where
// empty. Made without doing anything; dropped, it waits up to a second for its thread.
std::unique_ptr<Speaker> MakeSystemSpeaker(const String& engine = {});

// A button that shows a loudspeaker in the palette's button-text colour (greyed when
// disabled) in place of a caption, named "Přečíst nahlas" for screen readers.
class TSpeakerButton : public TButton {
 public:
  TSpeakerButton(TWinControl* parent, int left, int top, int width, int height);
};

}  // namespace vcl
