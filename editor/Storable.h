// What a dictionary file can hold of what the user typed: the checks the editor makes
// before it writes, and the error that refuses the write. Texts in, no widgets.
#pragma once

#include <QString>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Exceptions.h"

namespace editor {

// "Znak „%s“ nelze uložit v kódování Windows-1250": a typed character the dictionary
// file cannot hold, shown as it was typed.
class EUnstorableCharacter : public rtl::Exception {
 public:
  explicit EUnstorableCharacter(const QString& character);
  QString DisplayMessage() const override;

 private:
  QString character_;
};

enum class Field { Line, Words };
// Throws for the first thing in a field's text, by position, that the dictionary file
// can't keep as typed: a character outside its code page (EUnstorableCharacter); a
// Ctrl+Z, which ends the file where it stands when the file is read ("Znak Ctrl+Z (0x1A)
// nelze uložit: v souboru znamená jeho konec"); in a word field, a word "---", which
// ends its list ("Slovo „---“ nelze uložit: v souboru odděluje jazyky").
void RequireStorable(const QString& text, Field field);

// The same rules for a word field's text that the code page holds whole, read into its
// words: whether neither a Ctrl+Z nor a word "---" is among them.
bool WordsAreStorable(const String& text, const std::vector<String>& words);

}  // namespace editor
