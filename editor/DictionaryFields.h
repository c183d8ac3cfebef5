// The dictionary that the fields of the new-dictionary window and of the editing
// window hold: two language names and two word fields, read the way both windows save.
#pragma once

#include "platform/vcl/StdCtrls.h"
#include "store/Store.h"

namespace editor {

// Each field's text is taken once and checked as RequireStorable does, in the order
// `name` (when given), first language, first words, second language, second words; the
// first offence throws. The word lists stay the fields' texts.
store::DictionaryText DictionaryOfFields(const String* name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                         const vcl::TEdit& language2, const vcl::TMemo& words2);

}  // namespace editor
