// The text of a memo as its editing widget holds it: UTF-8 with one LF per line break.
// Here are the crossings to and from it: the forms' text (CR LF folded into LF on the
// way in), Qt text coming in from the clipboard, and the UTF-16 offsets in which Qt and
// screen readers count characters, against the byte positions the widget counts in.
//
// Example: "k" C5 AF "\r\n" "x" ("ků", "x") is held as "k" C5 AF "\n" "x"; the UTF-16
// offset 2 (after "ků") is byte position 3.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace vcl::memotext {

// The text with CR LF and a lone CR each made one LF.
std::string FoldLineBreaks(std::string_view text);

// rtl::SurelyComposed's answer, found faster for text of Latin letters to U+02FF, Greek
// and Cyrillic (the lists of a dictionary): their runs are taken 16 bytes at a time.
bool SurelyComposed(std::string_view utf8);

// Qt text as UTF-8; CR LF and a lone CR each become one LF.
QByteArray UnicodeToUtf8Lines(const QString& text);

// The number of UTF-16 units of well-formed UTF-8 text: one per character, two for a
// character beyond 16 bits.
qsizetype Utf16Length(const char* utf8, std::size_t bytes);

// How many bytes from the start of the UTF-8 text hold its first `units` UTF-16 units;
// an offset between the two halves of a pair counts the whole character. Never more
// than `bytes`.
std::size_t BytesOfUtf16(const char* utf8, std::size_t bytes, qsizetype units);

}  // namespace vcl::memotext
