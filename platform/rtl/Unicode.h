// UTF-8 text as the programs hold it in memory: well-formed, and in composed form
// (NFC) wherever it came from a person. Here are the checks and repairs of text read
// from a file, and the composition; the crossing to Qt is in QtText.h.
//
// A file marked as UTF-8 may still hold bytes that are not: each such byte reads as
// U+FFFD, so "a" FF "b" is the text "a\uFFFDb" (the bytes 61 EF BF BD 62).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace rtl {

bool IsAscii(std::string_view bytes);
bool IsWellFormedUtf8(std::string_view bytes);
// Each byte that does not belong to a well-formed sequence becomes U+FFFD.
String WellFormedUtf8(std::string_view bytes);

// Whether every character of the UTF-8 text lies below U+0300, where the combining
// marks begin: such a text is in composed form as it stands.
bool BelowCombiningMarks(std::string_view utf8);
// Whether the text is in composed form as it stands, told quickly for the scripts a
// dictionary mostly holds: every character below U+0300, or a Greek or Cyrillic letter
// (U+0370 to U+052F, but for the marks and the three characters composing would
// replace). False says only that it may not be.
bool SurelyComposed(std::string_view utf8);
// The text in composed form: "c" U+030C reads as "č".
String Composed(std::string_view utf8);

}  // namespace rtl
