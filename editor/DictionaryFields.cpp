#include "editor/DictionaryFields.h"

#include "editor/Storable.h"
#include "editor/WordFields.h"
#include "platform/rtl/CodePage.h"

namespace editor {

store::Dictionary DictionaryOfFields(const QString& name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2) {
  const QString l1 = language1.UnicodeText(), w1 = words1.UnicodeText();
  const QString l2 = language2.UnicodeText(), w2 = words2.UnicodeText();
  RequireStorable(name, Field::Line);
  RequireStorable(l1, Field::Line);
  RequireStorable(w1, Field::Words);
  RequireStorable(l2, Field::Line);
  RequireStorable(w2, Field::Words);
  // The word fields' line breaks read as LF here; the word-field rule takes LF as well
  // as CR LF.
  return {rtl::UnicodeToAnsi(l1), ReadWordField(rtl::UnicodeToAnsi(w1)), rtl::UnicodeToAnsi(l2),
          ReadWordField(rtl::UnicodeToAnsi(w2))};
}

}  // namespace editor
