// What a dictionary file and the catalogue can hold of a text: the checks the editor
// makes on what the user typed and the converter on every imported word before either
// writes, and the error that refuses the write. Texts in, no widgets.
#pragma once

#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace store {

// "Znak „%s“ nelze uložit v kódování Windows-1250": a character of a dictionary's name
// that the catalogue's code page cannot hold, shown as it was typed.
class EUnstorableCharacter : public rtl::Exception {
 public:
  explicit EUnstorableCharacter(const String& character);
};

// A dictionary's name, a language's name, or a word field's text.
enum class Field { Name, Line, Words };
// Throws for the first thing in a field's text (UTF-8), by position, that the files
// can't keep as typed: in a name, a character outside the catalogue's code page
// (EUnstorableCharacter); a Ctrl+Z, which ends the file where it stands when the file is
// read ("Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec"); in a word
// field, a word "---", which ends its list ("Slovo „---“ nelze uložit: v souboru
// odděluje jazyky"). Words and languages of every script are stored.
void RequireStorable(std::string_view text, Field field);

}  // namespace store
