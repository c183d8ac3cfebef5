// What a dictionary file can hold of what was typed: the first offence in a field's
// text, by position, refuses the write, and a character is shown as it was typed.
#include <gtest/gtest.h>

#include "editor/Storable.h"

using editor::Field;

namespace {

// The error's text as the box shows it (before its full stop), or "" when the text is
// storable.
std::string RefusalOf(const QString& text, Field field) {
  try {
    editor::RequireStorable(text, field);
  } catch (const rtl::Exception& e) {
    return e.DisplayMessage().toStdString();
  }
  return "";
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kSeparator = "Slovo „---“ nelze uložit: v souboru odděluje jazyky";
const char* const kCtrlZ = "Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec";

}  // namespace

TEST(Storable, TheFirstOffenceInAFieldIsRefused) {
  const QString ctrlZ(QChar(0x1A));
  struct Row {
    const char* name;
    QString text;
    Field field;
    const char* refusal;
  } rows[] = {
      {"Czech letters, quotes and the euro fit", U("kůň „Ťuk“ 1 €"), Field::Line, ""},
      {"nothing typed", QString(), Field::Words, ""},
      {"a Cyrillic letter", U("pes дом"), Field::Line, "Znak „д“ nelze uložit v kódování Windows-1250"},
      {"a character beyond 16 bits is shown whole", U("úsměv 😀"), Field::Words,
       "Znak „😀“ nelze uložit v kódování Windows-1250"},
      {"a Ctrl+Z in a name", U("a") + ctrlZ, Field::Line, kCtrlZ},
      {"a word that is the separator", U("a\n---\nb"), Field::Words, kSeparator},
      {"the separator typed with CR LF", U("a\r\n---\r\n"), Field::Words, kSeparator},
      {"the separator as the last word", U("a\n---"), Field::Words, kSeparator},
      {"the separator in a language name is only a name", U("---"), Field::Line, ""},
      {"longer or spaced dashes are words", U("----\n --- \n"), Field::Words, ""},
      {"the earlier of two offences: a letter before the separator", U("д\n---\n"), Field::Words,
       "Znak „д“ nelze uložit v kódování Windows-1250"},
      {"the earlier of two offences: the separator before a Ctrl+Z", U("---\nb") + ctrlZ, Field::Words, kSeparator},
      {"the earlier of two offences: a Ctrl+Z before a letter", ctrlZ + U("д"), Field::Line, kCtrlZ},
  };
  for (const Row& r : rows) EXPECT_EQ(RefusalOf(r.text, r.field), r.refusal) << r.name;
}
