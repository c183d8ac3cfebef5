// What a dictionary file can hold of what was typed: the first character it cannot
// hold, in the order the texts are given, refuses the write and is shown as typed.
#include <gtest/gtest.h>

#include "editor/Storable.h"

namespace {

// The error's text as the box shows it, or "" when the texts are storable.
std::string RefusalOf(std::initializer_list<QString> texts) {
  try {
    editor::RequireStorable(texts);
  } catch (const editor::EUnstorableCharacter& e) {
    return e.DisplayMessage().toStdString();
  }
  return "";
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(Storable, TheFirstCharacterTheFileCannotHoldIsRefused) {
  struct Row {
    const char* name;
    std::initializer_list<QString> texts;
    const char* refusal;
  } rows[] = {
      {"Czech letters, quotes and the euro fit", {U("kůň"), U("„Ťuk“"), U("1 €")}, ""},
      {"nothing typed at all", {QString(), QString()}, ""},
      {"one Cyrillic letter", {U("pes"), U("дом")}, "Znak „д“ nelze uložit v kódování Windows-1250"},
      {"the first text's wins over a later one", {U("Жук"), U("😀")}, "Znak „Ж“ nelze uložit v kódování Windows-1250"},
      {"a character beyond 16 bits is shown whole", {U("úsměv 😀")}, "Znak „😀“ nelze uložit v kódování Windows-1250"},
  };
  for (const Row& r : rows) EXPECT_EQ(RefusalOf(r.texts), r.refusal) << r.name;
}
