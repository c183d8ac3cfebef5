// What a dictionary file can hold of what was typed: the first offence in a field's
// text, by position, refuses the write, and a character is shown as it was typed.
#include <gtest/gtest.h>

#include "store/Storable.h"

using store::Field;

namespace {

// The error's text as the box shows it (before its full stop), or "" when the text is
// storable.
std::string RefusalOf(const String& text, Field field) {
  try {
    store::RequireStorable(text, field);
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return "";
}

const char* const kSeparator = "Slovo „---“ nelze uložit: v souboru odděluje jazyky";
const char* const kCtrlZ = "Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec";

}  // namespace

TEST(Storable, TheFirstOffenceInAFieldIsRefused) {
  const String ctrlZ = "\x1A";
  struct Row {
    const char* name;
    String text;
    Field field;
    const char* refusal;
  } rows[] = {
      {"Czech letters, quotes and the euro fit a name", "kůň „Ťuk“ 1 €", Field::Name, ""},
      {"nothing typed", "", Field::Words, ""},
      {"a Cyrillic letter in a name", "pes дом", Field::Name, "Znak „д“ nelze uložit v kódování Windows-1250"},
      {"a character beyond 16 bits in a name is shown whole", "úsměv 😀", Field::Name,
       "Znak „😀“ nelze uložit v kódování Windows-1250"},
      {"a Spanish letter in a name", "Španělština - año", Field::Name, "Znak „ñ“ nelze uložit v kódování Windows-1250"},
      {"every script in a language name", "Русский язык", Field::Line, ""},
      {"every script in the words", "дом\nхліб\nθάλασσα\naño\nêtre\n😀\n", Field::Words, ""},
      {"a Ctrl+Z in a name", "a" + ctrlZ, Field::Line, kCtrlZ},
      {"a word that is the separator", "a\n---\nb", Field::Words, kSeparator},
      {"the separator typed with CR LF", "a\r\n---\r\n", Field::Words, kSeparator},
      {"the separator as the last word", "a\n---", Field::Words, kSeparator},
      {"the separator in a language name is only a name", "---", Field::Line, ""},
      {"longer or spaced dashes are words", "----\n --- \n", Field::Words, ""},
      {"the earlier of two offences: a letter before a Ctrl+Z in a name", "д" + ctrlZ, Field::Name,
       "Znak „д“ nelze uložit v kódování Windows-1250"},
      {"a Ctrl+Z before a letter in a name", "a" + ctrlZ + "д", Field::Name, kCtrlZ},
      {"the earlier of two offences: the separator before a Ctrl+Z", "---\nb" + ctrlZ, Field::Words, kSeparator},
      {"the earlier of two offences: a Ctrl+Z before a letter", ctrlZ + "д", Field::Words, kCtrlZ},
  };
  for (const Row& r : rows) EXPECT_EQ(RefusalOf(r.text, r.field), r.refusal) << r.name;
}
