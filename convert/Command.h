// The command line of vokabo-convert: "import FILE [NAME]" brings a word list into the
// dictionaries through the store, as the editor's "Vytvořit" does (or, with --replace,
// as its "Uložit úpravy"); "export NAME FILE" writes a dictionary to a file. Messages
// are Czech, one a line, on `err`; the summary of a success on `out`.
#pragma once

#include <ostream>
#include <vector>

#include "platform/rtl/Strings.h"

namespace convert {

// Exit codes: 0 done, 1 refused or failed, 2 wrong usage.
int RunCommand(const std::vector<String>& arguments, std::ostream& out, std::ostream& err);

}  // namespace convert
