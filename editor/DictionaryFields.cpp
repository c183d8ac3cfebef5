/*
 * Turns two edits and two memos into the structures the store writes, throwing at the first text
 * that RequireStorable rejects. The language names are taken when the result is built, but each
 * word field is read only when its turn comes, so a fault in the first language throws before any
 * word text is taken.
 */
#include "editor/DictionaryFields.h"

#include "store/Storable.h"

namespace editor {

using store::Field;
using store::RequireStorable;

store::DictionaryText DictionaryOfFields(const String* name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                         const vcl::TEdit& language2, const vcl::TMemo& words2) {
  store::DictionaryText d{language1.Text(), {}, language2.Text(), {}};
  if (name) RequireStorable(*name, Field::Name);
  RequireStorable(d.Language1, Field::Line);
  d.Words1 = words1.TextLf();
  RequireStorable(d.Words1, Field::Words);
  RequireStorable(d.Language2, Field::Line);
  d.Words2 = words2.TextLf();
  RequireStorable(d.Words2, Field::Words);
  return d;
}

namespace {

store::WordListEdit editOf(const vcl::TMemo& words, bool filledFromFile) {
  vcl::TMemo::Edited e;
  // Without a usable comparison the whole field becomes the middle, between an empty head and
  // tail, so the caller's check of Middle still covers all the text.
  if (filledFromFile && words.EditedSinceFill(e)) return {e.Head, std::move(e.Middle), e.Tail};
  return {{}, words.TextLf(), {}};
}

}  // namespace

store::DictionaryEdit EditsOfFields(const vcl::TEdit& language1, const vcl::TMemo& words1, const vcl::TEdit& language2,
                                    const vcl::TMemo& words2, bool filledFromFile) {
  store::DictionaryEdit d{language1.Text(), {}, language2.Text(), {}};
  RequireStorable(d.Language1, Field::Line);
  d.Words1 = editOf(words1, filledFromFile);
  RequireStorable(d.Words1.Middle, Field::Words);
  RequireStorable(d.Language2, Field::Line);
  d.Words2 = editOf(words2, filledFromFile);
  RequireStorable(d.Words2.Middle, Field::Words);
  return d;
}

}  // namespace editor
