// The Windows-1250 code page, our own table: every byte value maps to a distinct
// Unicode character and back, so text read from a file and written again is exact.
// The five bytes the code page leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to
// the C1 control characters of the same value. Text meets Unicode only at the windows.
#pragma once

#include <QString>

#include "platform/rtl/Strings.h"

namespace rtl {

QString AnsiToUnicode(const String& text);
// The same, with each CR LF turned into one LF on the way.
QString AnsiToUnicodeFoldingCRLF(const String& text);
// A character the code page cannot hold becomes "?".
String UnicodeToAnsi(const QString& text);
// UTF-8 text as Windows-1250 when the code page holds every character of it; false
// (and `out` empty) when it does not or the text is not well-formed. Such a text is
// in composed form already, as the code page has no combining marks.
bool Utf8ToAnsiIfEncodable(const char* utf8, std::size_t length, String& out);
// Index (in UTF-16 units) of the first character the code page cannot hold, or -1.
qsizetype FirstUnencodable(const QString& text);
// That character itself (a surrogate pair stays whole), empty when all fit.
QString FirstUnencodableChar(const QString& text);

}  // namespace rtl
