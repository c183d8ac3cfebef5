// The word fields' text: one word per line, in the multi-line fields of the
// new-dictionary window and the editing window. Plain text rules, no widgets.
//
// A field's text is saved as it stands (store::WriteDictionaryText; the editing window's
// store::WriteDictionaryEdit writes the same bytes), which splits it at the line breaks
// the user typed (CR LF or LF), in order; when the last piece is empty
// (the text ends with a line break, or is empty) that one piece is left out. So "a" CR
// LF "b" CR LF gives a, b; "a" CR LF CR LF gives a and one empty word; an empty field
// gives no words.
// Appending puts a line break before the word unless the text is empty or already ends
// with one, and one after it.
#pragma once

#include <vector>

#include "platform/rtl/Strings.h"

namespace editor {

void AppendWord(String& text, const String& word);
// The field text of a word list: each word appended to an empty field.
String WordFieldText(const std::vector<String>& words);

}  // namespace editor
