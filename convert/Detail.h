// What the formats' readers and writers share inside the library.
#pragma once

#include <string_view>

#include "convert/WordLists.h"

namespace convert::detail {

// A field as a word: refused with its line when it holds a line break (or its breaks
// made spaces with `join`), in composed form.
String Word(String text, bool join, const String& file, long line);
String NoLanguagesMessage();
// The text with its ASCII capitals made small: the formats' names and keys.
String AsciiLower(std::string_view text);

WordList ReadText(std::string_view bytes, const String& file, const ReadOptions& options);
WordList ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options);
std::string WriteText(const Lists& lists, Format format);
std::string WriteKvtml(const Lists& lists, const String& title);

}  // namespace convert::detail
