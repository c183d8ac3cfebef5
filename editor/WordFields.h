// The word fields: the multi-line text fields that hold one word per line, shared by
// the new-dictionary window and the editing window.
//
// Reading splits the text at the line breaks the user typed (CR LF or LF), in order;
// when the last piece is empty (the text ends with a line break, or is empty) that one
// piece is left out. So "a" CR LF "b" CR LF gives a, b; "a" CR LF CR LF gives a and one
// empty word; an empty field gives no words.
// Appending puts a line break before the word unless the text is empty or already ends
// with one, and one after it.
#pragma once

#include <QString>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"
#include "store/Store.h"

namespace editor {

std::vector<AnsiString> ReadWordField(const AnsiString& text);
void AppendWord(AnsiString& text, const AnsiString& word);
// The field text of a word list: each word appended to an empty field.
AnsiString WordFieldText(const std::vector<AnsiString>& words);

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

// The dictionary that two language fields and two word fields hold. Each field's text
// is taken once and checked by RequireStorable, in the order `name` (when given), first
// language, first words, second language, second words; the first offence throws.
store::Dictionary DictionaryOfFields(const QString& name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2);

}  // namespace editor
