// Text as the programs keep it in memory: Unicode, held as UTF-8 bytes (words, names,
// captions, answers), compared byte for byte. An encoding belongs to a file: text is
// converted only where a file is read or written (CodePage.h) and where it meets Qt
// (Unicode.h). Source files are UTF-8, so a Czech literal is plain "Čeština".
#pragma once

#include <string>

using String = std::string;
