// A word list of another program's file (CSV, tab text, KVTML) as a new dictionary for
// the new-dictionary window: its name is the file's name without the extension. A CSV
// file's first row names the languages; a tab text names them only in a "#columns:"
// header line, and a KVTML file in its identifiers; where the file names none, they
// stay empty for the user to fill in. Plain rules, no widgets.
#pragma once

#include "store/Store.h"

namespace editor {

struct NewDictionary {
  String name;
  store::Dictionary dictionary;
};

// Throws rtl::Exception (the file's fault with its line) when the file can't be read.
NewDictionary ReadWordListFile(const String& path);

}  // namespace editor
