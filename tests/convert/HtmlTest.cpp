// HTML in the fields of a flash-card program's export: its character references
// decoded as Python's html.unescape decodes them (the oracle: Debian's python3, whose
// table the library's was generated from), and the text a browser shows of a field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "convert/Html.h"
#include "tests/support/TempFolder.h"

namespace {

// Checks the converter's two HTML functions in different ways. UnescapeHtml is compared text by
// text with a python3 child process: fixed rows and then random texts go out as lines of hex in
// one file and come back as lines of another, so a line's position is all that ties a result to
// its text. A few decoded references, and the whole table for HtmlToText, have their expected
// texts written here. Where python3 is missing only the comparison with it is skipped.
const char* const kPython = "/usr/bin/python3";

// Hex keeps a text on one line of the exchange file whatever it holds: LF, tab and bytes above
// 0x7F become plain digits, as "č" becomes "c48d".
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The bytes must be unsigned: where char is signed, 0xC4 would be negative and c >> 4 would
  // index before the digits.
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Reads two digits at a time, "c48d" giving the bytes C4 8D. An empty line gives an empty text,
// and an odd last digit is ignored.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// What html.unescape gives for each text, one python3 run for all of them.
std::vector<std::string> Unescaped(const std::vector<std::string>& texts) {
  testsupport::TempFolder dir(false);
  std::string lines;
  // Even an empty text gets its LF, so the number of lines equals the number of texts.
  for (const std::string& t : texts) lines += Hex(t) + "\n";
  testsupport::WriteBytes("in", lines);
  // The script stands in single quotes for the shell, so it may hold only double quotes itself.
  // Its line breaks and the space before print are Python's block syntax. decode() is strict, so a
  // text that is not valid UTF-8 ends the run with an error.
  const std::string command = std::string(kPython) +
                              " -c 'import html,sys\n"
                              "for l in open(\"in\"):\n"
                              " print(html.unescape(bytes.fromhex(l.strip()).decode()).encode().hex())' > out";
  // ASSERT_EQ returns without a value and cannot stand in a function that returns a vector, so the
  // failure is only recorded here and the caller checks the count of results.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> out;
  const std::string bytes = testsupport::ReadBytes("out");
  // Relies on each line ending in LF, the last one too, as print writes them. "61\n\n62\n" gives
  // "a", "" and "b": the empty line is kept, or later results would move up by one.
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\n', start);
    out.push_back(FromHex(bytes.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// References of every kind, and what looks like one.
const std::vector<std::string> kRows = {
    // clang-format off
    "d&eacute;šť", "&aacute;&Aacute;&ccaron;&Ccaron;&rcaron;&uring;", "&nbsp;&ensp;&emsp;&thinsp;",
    "&amp;&lt;&gt;&quot;&apos;", "&AMP&LT&GT&QUOT", "&amp", "&ampx", "&ampamp;", "&notit;", "&notin;", "&not",
    "&noti", "&fjlig;", "&NotEqualTilde;", "&acE;", "&bne;", "&nvlt;", "&ThickSpace;", "&CounterClockwiseContourIntegral;",
    "&CounterClockwiseContourIntegralx;", "&unknown;", "&;", "&", "&&amp;", "& amp;", "&#", "&#;", "&#x;", "&#xZ;",
    "&#65", "&#65;", "&#x41;", "&#X41", "&#0;", "&#13;", "&#128;", "&#x80;", "&#x9F;", "&#129;", "&#1;", "&#11;",
    "&#12;", "&#127;", "&#xD800;", "&#xDFFF;", "&#x10FFFF;", "&#x110000;", "&#99999999999999999999;",
    "&#xFDD0;", "&#xFFFE;", "&#x1FFFF;", "&#x1F600;", "&#00000065;", "&eacute&eacute;", "&Eacutex", "&eacuteč",
    "&čeacute;", "&amp\t;", "&lt<", "&gt#", "&szlig;&yuml;&Yuml;", "&ltč", "&abcdefghijklmnopqrstuvwxyzabcdefgh;",
    "&abcdefghijklmnopqrstuvwxyzabcdef;", "a&b&c;d", "&a", "&aa", "&lt;b&gt;",
    // clang-format on
};

// Random texts of pieces that make references and break them.
std::vector<std::string> RandomTexts(size_t count) {
  // Each piece is whole UTF-8, so texts joined from them in any order can be decoded by the
  // script. "&#", "x80" and ";" make a reference together; "&", "not", "in" and ";" make a longer
  // name than "&not". 1114111 is the last code point, U+10FFFF, and 1114112 is just past it. "&"
  // and ";" are listed twice to come up twice as often.
  const std::vector<std::string> pieces = {"&",
                                           "&#",
                                           "&#x",
                                           "&#X",
                                           "&amp",
                                           "&lt",
                                           "&not",
                                           "&eacute",
                                           "&nbsp;",
                                           "&fjlig;",
                                           "&NotEqualTilde;",
                                           "&",
                                           "#",
                                           "x",
                                           "X",
                                           ";",
                                           ";",
                                           "0",
                                           "1",
                                           "9",
                                           "12",
                                           "128",
                                           "x80",
                                           "xD800",
                                           "1114111",
                                           "1114112",
                                           "a",
                                           "f",
                                           "F",
                                           "z",
                                           "amp",
                                           "lt",
                                           "gt",
                                           "not",
                                           "in",
                                           "nbsp",
                                           "eacute",
                                           "Eacute",
                                           "AElig",
                                           "fjlig",
                                           "acE",
                                           "NotEqualTilde",
                                           "ccaron",
                                           "ThickSpace",
                                           " ",
                                           "\t",
                                           "\n",
                                           "\f",
                                           "<",
                                           "č",
                                           "ž",
                                           "€",
                                           "\xF0\x9F\x98\x80"};
  // A fixed seed, and % in place of a library distribution, give the same texts on each run, so a
  // failure can be repeated.
  std::mt19937 random(20270104);
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::string text;
    // From 1 to 14 pieces, so no text is empty.
    const size_t n = 1 + random() % 14;
    for (size_t k = 0; k < n; ++k) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  return texts;
}

TEST(UnescapeHtml, AsPythonsHtmlUnescapeOnRowsAndRandomTexts) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is missing: scripts/setup test installs it";
  std::vector<std::string> texts = kRows;
  for (std::string& t : RandomTexts(3000)) texts.push_back(std::move(t));
  const std::vector<std::string> expected = Unescaped(texts);
  // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(expected.size(), texts.size());
  size_t differing = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(convert::UnescapeHtml(texts[i]), expected[i]) << "of " << testing::PrintToString(texts[i]);
    // Counts the texts that decoding changes, since agreement on texts with nothing to decode
    // would prove little.
    differing += convert::UnescapeHtml(texts[i]) != texts[i];
  }
  EXPECT_GT(differing, texts.size() / 2) << "most of the texts hold a reference";
}

// A few the oracle also gives, written out to be read.
TEST(UnescapeHtml, NamedWithAndWithoutTheSemicolonAndNumbered) {
  EXPECT_EQ(convert::UnescapeHtml("d&eacute;&scaron;&tcaron;"), "déšť");
  // No reference is called "notit", so the longest known start, "not", is decoded and "it;" stays.
  // An unknown name is left as written.
  EXPECT_EQ(convert::UnescapeHtml("&notit; &not &ampx &unknown;"), "¬it; ¬ &x &unknown;");
  // Hex 10D and decimal 269 are the same letter. 128 gives the euro sign, the surrogate D800 the
  // replacement character, and 1 nothing.
  EXPECT_EQ(convert::UnescapeHtml("&#x10D;&#269;&#128;&#xD800;&#1;"), "čč€\uFFFD");
  // One name may give two code points, here a sign and a combining stroke.
  EXPECT_EQ(convert::UnescapeHtml("&NotEqualTilde;"), "\u2242\u0338");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Shown {
  const char* name;
  std::string html, text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown.
void PrintTo(const Shown& c, std::ostream* os) { *os << c.name; }

class HtmlToText : public ::testing::TestWithParam<Shown> {};

// The call needs its convert:: because the fixture has the same name as the function.
TEST_P(HtmlToText, AsABrowserShowsIt) { EXPECT_EQ(convert::HtmlToText(GetParam().html), GetParam().text); }

// Some literals are split after a hex escape because the escape takes in every hex digit that
// follows: "\xA0f" would be read as one number.
INSTANTIATE_TEST_SUITE_P(Fields, HtmlToText,
                         ::testing::Values(
                             // clang-format off
        Shown{"no_break_space_as_a_space", "pes&nbsp;domácí", "pes domácí"},
        Shown{"every_kind_of_white_space_one_space", "a&ensp;b\t\tc  d&#160;e\xC2\xA0" "f&emsp;g\xE3\x80\x80h", "a b c d e f g h"},
        Shown{"white_space_at_the_ends_trimmed", " &nbsp; dog\t&thinsp;", "dog"},
        Shown{"a_line_end_in_the_html_is_a_space", "two\r\nwords", "two words"},
        Shown{"a_referenced_line_end_too", "a&#10;b&#13;c", "a b c"},
        Shown{"br_a_line_break_without_spaces_beside_it", "a <br> b", "a\nb"},
        Shown{"blocks_start_lines", "<div>one</div><div> two </div><p>three</p>", "one\ntwo\nthree"},
        Shown{"breaks_at_the_ends_dropped", "<br><div>x</div><div><br></div>", "x"},
        Shown{"tags_removed", "<b>dog</b> <i class=\"x\">cat</i>", "dog cat"},
        Shown{"a_lone_less_than_is_a_letter", "1 < 2 <", "1 < 2 <"},
        Shown{"references_decoded_once", "x&amp;nbsp; &lt;b&gt;", "x&nbsp; <b>"},
        Shown{"all_named_references", "d&eacute;&scaron;&tcaron; &fjlig;", "déšť fj"},
        Shown{"a_zero_width_space_is_no_white_space", "a\xE2\x80\x8B" "b", "a\xE2\x80\x8B" "b"}),
                         // clang-format on
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
