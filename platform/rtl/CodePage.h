// The Windows-1250 code page, one of the two encodings of the files, with our own
// table: every byte value maps to a distinct Unicode character and back, so a file read
// and written again is exact. The five bytes the code page leaves unassigned (0x81,
// 0x83, 0x88, 0x90, 0x98) map to the C1 control characters of the same value.
//
// Text in memory is UTF-8: "ko" E8 "ka" in a file is "ko" C4 8D "ka" in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace rtl {

// Windows-1250 bytes as UTF-8, appended to `out`.
void AppendWindows1250AsUtf8(std::string_view bytes, String& out);
String Windows1250ToUtf8(std::string_view bytes);
// The same written at `out`, which has `room` bytes: what the text decodes to and 8
// more (three bytes per byte and 16 more always do). The end of what was written is
// returned. (The same decoding split into lines in one pass is in TextLines.h.)
char* Windows1250AsUtf8At(std::string_view bytes, char* out, std::size_t room);

// UTF-8 text as Windows-1250 bytes appended to `out`, when the code page holds every
// character of it and it is well-formed; false otherwise (then `out` holds a part of it).
bool AppendUtf8AsWindows1250(std::string_view utf8, std::string& out);
// The same, each LF written as CR LF (an LF with a CR before it stays as it is).
bool AppendUtf8AsWindows1250WithCrLf(std::string_view utf8, std::string& out);
// The same into an empty `out`, which stays empty when the text does not fit.
bool Utf8ToWindows1250(std::string_view utf8, std::string& out);
bool FitsWindows1250(std::string_view utf8);

// Where the first character that the code page cannot hold starts, in bytes, or npos;
// a byte that is not well-formed UTF-8 counts as such a character.
std::size_t FirstOutsideWindows1250(std::string_view utf8);
// That character itself (its UTF-8 bytes; a malformed byte alone), empty when all fit.
String FirstCharOutsideWindows1250(std::string_view utf8);

}  // namespace rtl
