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

// The same as edits of the lists the word fields were filled with, for
// store::WriteDictionaryEdit. With `filledFromFile` (the fields still hold the lists
// read from the file) each list is the lines unchanged since and the lines between;
// only those between are checked, since no list read from a file holds a "---" line
// (it ends the list) or a Ctrl+Z (it ends the file). Otherwise each list is the whole
// field, checked whole.
store::DictionaryEdit EditsOfFields(const vcl::TEdit& language1, const vcl::TMemo& words1, const vcl::TEdit& language2,
                                    const vcl::TMemo& words2, bool filledFromFile);

}  // namespace editor
