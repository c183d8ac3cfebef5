// The text of a memo as its editing widget holds it: UTF-8 with one LF per line break.
// Here are the crossings to and from it: the dictionaries' Windows-1250 text (CR LF
// folded into LF on the way in), Qt text coming in from the clipboard, and the
// UTF-16 offsets in which Qt and screen readers count characters, against the byte
// positions the widget counts in.
//
// Example: the Windows-1250 bytes "k" F9 "\r\n" "x" ("ků", "x") become the UTF-8 bytes
// "k" C5 AF "\n" "x"; the UTF-16 offset 2 (after "ků") is byte position 3.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "platform/rtl/Strings.h"

namespace vcl::memotext {

// Windows-1250 text as UTF-8; CR LF and a lone CR each become one LF.
std::string AnsiToUtf8Lines(const String& text);

// Qt text as UTF-8; CR LF and a lone CR each become one LF.
QByteArray UnicodeToUtf8Lines(const QString& text);

// The number of UTF-16 units of well-formed UTF-8 text: one per character, two for a
// character beyond 16 bits.
qsizetype Utf16Length(const char* utf8, std::size_t bytes);

// Whether every character of the UTF-8 text lies below U+0300, where the combining
// marks begin: such a text is in composed form as it stands.
bool BelowCombiningMarks(const char* utf8, std::size_t bytes);

// How many bytes from the start of the UTF-8 text hold its first `units` UTF-16 units;
// an offset between the two halves of a pair counts the whole character. Never more
// than `bytes`.
std::size_t BytesOfUtf16(const char* utf8, std::size_t bytes, qsizetype units);

}  // namespace vcl::memotext
