// HTML in a field of a flash-card program's export, as the text a browser shows of it:
// the character references decoded, the tags removed, white space as one space.
#pragma once

#include <string_view>

#include "platform/rtl/Strings.h"

namespace convert {

// The text with HTML's character references decoded as the HTML standard reads them in
// text: the 2,231 named ones (the legacy ones also without their ";", and the longest
// such name at the start of an unknown one, "&notit;" is "¬it;"), and numeric ones in
// decimal and hexadecimal, with or without ";" (a number the standard replaces reads as
// its replacement, a surrogate or one beyond U+10FFFF as U+FFFD, a control or a
// noncharacter as nothing). What is no reference stays as it is. UTF-8 in and out.
String UnescapeHtml(std::string_view text);

// A field's HTML as a word: the tags removed, <br> and the start of a block (<div>, <p>,
// <li>) after text a line break (LF); references decoded; every run of white space
// (space, tab, line ends, form feed, no-break and other Unicode spaces, also where a
// reference gives them) one plain space, none at the ends nor beside a line break.
String HtmlToText(std::string_view html);

}  // namespace convert
