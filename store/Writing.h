// What the dictionary file's writing and the catalogue's changes share inside the
// store; not for use outside it.
#pragma once

#include "platform/rtl/LineWriter.h"
#include "store/Store.h"

namespace store {

// The path a dictionary is written or blanked under: DictionaryPath's, refusing also
// an empty name ("Invalid filename") and a name whose file is the catalogue ("File
// access denied"), before anything is changed.
String PathForWriting(const String& name);

// The dictionary's lines, in the file's layout.
void WriteDictionaryInto(rtl::LineWriter& file, const Dictionary& d);
void WriteDictionaryInto(rtl::LineWriter& file, const DictionaryText& d);

}  // namespace store
