#include "editor/DictionaryFields.h"

#include "editor/Storable.h"
#include "editor/WordFields.h"
#include "platform/rtl/CodePage.h"

namespace editor {

namespace {

// A word field's words. The field's own quick reading serves when the code page holds
// all of its text and its words are storable; otherwise its composed text goes through
// RequireStorable, which throws for the first offence.
std::vector<String> wordsOf(const vcl::TMemo& field) {
  String text;
  if (field.StorableText(text)) {
    std::vector<String> words = ReadWordField(text);
    if (WordsAreStorable(text, words)) return words;
  }
  const QString unicode = field.UnicodeText();
  RequireStorable(unicode, Field::Words);
  // The word fields' line breaks read as LF here; the word-field rule takes LF as well
  // as CR LF.
  return ReadWordField(rtl::UnicodeToAnsi(unicode));
}

}  // namespace

store::Dictionary DictionaryOfFields(const QString& name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2) {
  const QString l1 = language1.UnicodeText(), l2 = language2.UnicodeText();
  RequireStorable(name, Field::Line);
  RequireStorable(l1, Field::Line);
  std::vector<String> w1 = wordsOf(words1);
  RequireStorable(l2, Field::Line);
  std::vector<String> w2 = wordsOf(words2);
  return {rtl::UnicodeToAnsi(l1), std::move(w1), rtl::UnicodeToAnsi(l2), std::move(w2)};
}

}  // namespace editor
