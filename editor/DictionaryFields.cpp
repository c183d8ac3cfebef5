#include "editor/DictionaryFields.h"

#include "editor/Storable.h"
#include "editor/WordFields.h"

namespace editor {

namespace {

// A word field's words; when they hold an offence, RequireStorable throws for the first.
std::vector<String> wordsOf(const vcl::TMemo& field) {
  const String text = field.TextLf();
  std::vector<String> words = ReadWordField(text);
  if (!WordsAreStorable(text, words)) RequireStorable(text, Field::Words);
  return words;
}

}  // namespace

store::Dictionary DictionaryOfFields(const String* name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2) {
  String l1 = language1.Text(), l2 = language2.Text();
  if (name) RequireStorable(*name, Field::Name);
  RequireStorable(l1, Field::Line);
  std::vector<String> w1 = wordsOf(words1);
  RequireStorable(l2, Field::Line);
  std::vector<String> w2 = wordsOf(words2);
  return {std::move(l1), std::move(w1), std::move(l2), std::move(w2)};
}

}  // namespace editor
