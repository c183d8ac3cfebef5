// The XML of KVTML files as other programs may write it, read by the converter's own
// reader: entities and character references, CDATA, comments and instructions, either
// quote, a document type with an internal subset, byte order marks and encodings; the
// faults of the writing refused with their lines. And the word texts read and written
// as the lists are, the bytes handed on in pieces.
#include <gtest/gtest.h>

#include "convert/WordLists.h"

namespace {

using Words = std::vector<std::string>;

// A KVTML document of two languages around the given entries.
std::string Document(const std::string& entries, const std::string& prolog = "") {
  return prolog +
         "<kvtml version=\"2.0\">\n<identifiers><identifier id=\"0\"><name>A</name></identifier>"
         "<identifier id=\"1\"><name>B</name></identifier></identifiers>\n<entries>\n" +
         entries + "</entries>\n</kvtml>\n";
}

// UTF-16 code units of an ASCII text, in either byte order.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  // Widens each byte to two by adding a zero, so A becomes 41 00 in little-endian order and 00 41
  // in big-endian. That is right for ASCII alone: a UTF-8 letter would turn into two wrong units,
  // which is why the case with ю writes it as a character reference. No byte order mark is added;
  // a case that wants one puts it in front.
  std::string out;
  for (const char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// A document that must read, with what it must give. The language names aren't part of it, since
// these documents name them A and B.
struct Case {
  const char* name;
  std::string bytes;
  // Compared as spelled. A declared "utf-8" is reported as "UTF-8", and here a leading UTF-8 mark
  // doesn't change the name. For UTF-16 the byte order is part of it, although the declaration
  // says just "UTF-16".
  const char* encoding;
  // A pair lacking one translation has an empty string on that side.
  Words words1, words2;
  std::vector<long> lines;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KvtmlXml : public ::testing::TestWithParam<Case> {};

// Reads with the format as the only option set and compares the encoding, both sides and the
// lines.
TEST_P(KvtmlXml, ReadsThePairs) {
  convert::ReadOptions options;
  options.format = convert::Format::Kvtml;
  const convert::WordList list = convert::Read(GetParam().bytes, "x.kvtml", options);
  EXPECT_EQ(list.encoding, GetParam().encoding);
  EXPECT_EQ(list.words1, GetParam().words1);
  EXPECT_EQ(list.words2, GetParam().words2);
  EXPECT_EQ(list.lines, GetParam().lines);
}

// The translation's id decides the side, not its place: an entry with id 1 first and id 0 second
// still gives its first text to words2. The references &#269; and &#x10d; are the same letter, as
// 10D in hexadecimal is 269. Comments and CDATA sections split a text without ending it, so d, o
// and g join to "dog". In the document type, the > in the comment and the one in the quoted
// default value must not end the declaration. The last case has no mark and starts with the bytes
// 00 3C, from which its byte order must be told.
INSTANTIATE_TEST_SUITE_P(
    Documents, KvtmlXml,
    ::testing::Values(
        // clang-format off
        Case{"entities_and_references",
             Document("<entry><translation id=\"0\"><text>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</text>"
                      "</translation><translation id=\"1\"><text>ko&#269;ka &#x10d;? &#x1F600;</text>"
                      "</translation></entry>\n"),
             "UTF-8", {"<a> & \"b\" 'c'"}, {"kočka č? \U0001F600"}, {4}},
        Case{"cdata_comments_and_instructions",
             Document("<!-- before -->\n<entry><?app x?><translation id=\"0\"><text>a <![CDATA[<b> & ]]>c</text>"
                      "</translation><!-- between --><translation id=\"1\"><text>d<!-- in -->o<![CDATA[]]>g"
                      "</text></translation></entry>\n"),
             "UTF-8", {"a <b> & c"}, {"dog"}, {5}},
        Case{"either_quote_spaces_and_empty_elements",
             Document("<entry id='0'><translation id = '1' ><text>one</text></translation>"
                      "<translation\tid=\"0\"\n><text/></translation></entry>\n"
                      "<entry><translation id='0'><text>two</text><comparison/></translation></entry>\n"),
             "UTF-8", {"", "two"}, {"one", ""}, {4, 6}},
        Case{"a_doctype_with_an_internal_subset",
             Document("<entry><translation id=\"0\"><text>x</text></translation></entry>\n",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!-- a > in a comment -->\n"
                      "<!ELEMENT kvtml ANY>\n<!ATTLIST kvtml version CDATA \"2>0\">\n]>\n"),
             "UTF-8", {"x"}, {""}, {10}},
        Case{"cr_lf_line_ends_and_the_utf8_mark",
             "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<kvtml version=\"2.0\">\r\n<identifiers>"
             "<identifier id=\"0\"><name>A</name></identifier><identifier id=\"1\"><name>B</name></identifier>"
             "</identifiers>\r\n<entries>\r\n<entry><translation id=\"1\"><text>\xC5\xBE</text></translation>"
             "</entry>\r\n</entries></kvtml>",
             "UTF-8", {""}, {"ž"}, {5}},
        Case{"iso_8859_1_declared", Document("<entry><translation id=\"0\"><text>Bj\xF6rk</text></translation></entry>\n",
                                             "<?xml version='1.0' encoding='ISO-8859-1'?>\n"),
             "ISO-8859-1", {"Björk"}, {""}, {5}},
        Case{"windows_1250_declared",
             Document("<entry><translation id=\"0\"><text>ko\xE8ka</text></translation></entry>\n",
                      "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"),
             "windows-1250", {"kočka"}, {""}, {5}},
        Case{"utf16_le_after_its_mark",
             "\xFF\xFE" + Utf16(Document("<entry><translation id=\"1\"><text>&#x44E;</text></translation></entry>\n",
                                         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"),
                                false),
             "UTF-16 LE", {""}, {"ю"}, {5}},
        Case{"utf16_be_without_a_mark",
             Utf16(Document("<entry><translation id=\"0\"><text>x</text></translation></entry>\n",
                            "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"),
                   true),
             // clang-format on
             "UTF-16 BE",
             {"x"},
             {""},
             {5}}),
    [](const auto& info) { return std::string(info.param.name); });

// A document that must be refused, with the exact message expected, file name and line included.
struct Fault {
  const char* name;
  std::string bytes;
  const char* message;
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class KvtmlXmlFault : public ::testing::TestWithParam<Fault> {};

// The message is compared whole, so a right fault on a wrong line fails as well. Exceptions other
// than EFileFault aren't caught and fail the test.
TEST_P(KvtmlXmlFault, IsRefusedWithItsLine) {
  convert::ReadOptions options;
  options.format = convert::Format::Kvtml;
  try {
    convert::Read(GetParam().bytes, "x.kvtml", options);
    // Returns from the test after recording the failure, so a document that reads by mistake can't
    // pass.
    FAIL() << "read without a fault";
  } catch (const convert::EFileFault& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

const std::string kEntry = "<entry><translation id=\"0\"><text>";
const std::string kEntryEnd = "</text></translation></entry>\n";

INSTANTIATE_TEST_SUITE_P(
    Documents, KvtmlXmlFault,
    ::testing::Values(
        Fault{"an_entity_of_a_document_type", Document(kEntry + "a&nbsp;b" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (neznámá entita &nbsp;)"},
        Fault{"an_ampersand_alone", Document("\n" + kEntry + "fish & chips" + kEntryEnd),
              "x.kvtml:5: chybný zápis XML (znak & nezačíná entitu ani odkaz na znak)"},
        Fault{"a_reference_to_no_character", Document(kEntry + "&#xD800;" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (odkaz &#xD800; neoznačuje znak)"},
        Fault{"a_hexadecimal_reference_with_a_capital_x", Document(kEntry + "&#X10D;" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (odkaz &#X10D; neoznačuje znak)"},
        Fault{"an_unclosed_comment", Document("<!-- forever\n" + kEntry + "x" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (komentář se do konce souboru neuzavře)"},
        Fault{"an_unclosed_cdata", Document(kEntry + "<![CDATA[x" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (oddíl CDATA se do konce souboru neuzavře)"},
        Fault{"an_attribute_without_quotes", Document("<entry><translation id=0><text>x" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (hodnota atributu id není v uvozovkách)"},
        Fault{"an_attribute_twice", Document("<entry id=\"1\" id='2'>\n</entry>\n"),
              "x.kvtml:4: chybný zápis XML (atribut id je ve značce <entry> dvakrát)"},
        Fault{"an_element_in_a_text", Document(kEntry + "a<b>bold</b>" + kEntryEnd),
              "x.kvtml:4: chybný zápis XML (v textu prvku <text> stojí prvek <b>)"},
        Fault{"the_end_inside_an_element", "<kvtml version=\"2.0\">\n<entries>\n",
              "x.kvtml:3: chybný zápis XML (soubor končí uvnitř prvku <entries>)"},
        Fault{"a_second_root", "<kvtml version=\"2.0\"/>\n<kvtml/>\n",
              "x.kvtml:2: chybný zápis XML (prvek <kvtml> stojí za koncem kořenového prvku)"},
        Fault{"text_outside_the_root", "<?xml version=\"1.0\"?>\nhello\n<kvtml version=\"2.0\"/>",
              "x.kvtml:1: chybný zápis XML (text stojí mimo kořenový prvek)"},
        Fault{"no_element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n",
              "x.kvtml:3: chybný zápis XML (soubor nemá žádný prvek)"},
        Fault{"an_encoding_not_read", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<kvtml version=\"2.0\"/>",
              "x.kvtml:1: kódování „KOI8-R“ číst nelze; číst lze UTF-8, UTF-16, ISO-8859-1 a Windows-1250"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes the reader takes the short way (an end tag written right after the name it
// closes, a word's text without markup, an id without references; spaces, names, values
// and texts looked at 16 bytes at a time) beside the shapes it reads the long way: the
// same pairs, or the same fault with its line.
struct Shape {
  const char* name;
  std::string entries;
  Words words1, words2;  // what it reads
  // Null for a shape that must read. A shape with a message leaves its two word lists empty.
  const char* message;   // or its fault
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class KvtmlXmlShape : public ::testing::TestWithParam<Shape> {};

// One body for both outcomes: a shape that reads is checked in the try block, one that is refused
// in the catch block, and each branch first checks that this outcome was the expected one.
TEST_P(KvtmlXmlShape, ReadsOrIsRefusedAsWritten) {
  convert::ReadOptions options;
  options.format = convert::Format::Kvtml;
  const Shape& c = GetParam();
  try {
    const convert::WordList list = convert::Read(Document(c.entries), "x.kvtml", options);
    // Reached only when Read returned, so a message here means that an expected fault didn't come.
    EXPECT_EQ(c.message, nullptr) << "read without a fault";
    EXPECT_EQ(list.words1, c.words1);
    EXPECT_EQ(list.words2, c.words2);
  } catch (const convert::EFileFault& e) {
    // ASSERT and not EXPECT: it leaves the test before the next line would compare the message
    // with a null pointer, and it shows the unexpected fault.
    ASSERT_NE(c.message, nullptr) << e.Message();
    EXPECT_EQ(e.Message(), c.message);
  }
}

// After these 20 characters the markup stands at offset 20 of its text, in the second block
// counted from the start; two of them in a row put it at offset 40, in the third.
const std::string k20 = "0123456789abcdefghij";  // longer than a block of 16 bytes

// Ids are compared after references are resolved: &#48; is the digit 0 and matches, while a 1 with
// a tab after it or a space before it matches no language, so words2 stays empty. Names must match
// whole, so texts, tex and textx aren't text. An empty translation followed by a filled one of the
// same id gives the filled one's word. The value that never closes holds a < too, but the fault is
// the unclosed tag, since no closing quote follows in the document. The line break after 20
// characters is reported at 5, where the word starts, not at 6.
INSTANTIATE_TEST_SUITE_P(
    Documents, KvtmlXmlShape,
    ::testing::Values(
        // clang-format off
        Shape{"end_tags_with_space_before_the_close",
              "<entry><translation id=\"0\"><text>a</text ></translation\n><translation id=\"1\"><text>b</text\t>"
              "</translation></entry>\n", {"a"}, {"b"}, nullptr},
        Shape{"names_that_share_a_beginning",
              "<entry><translation id=\"0\"><texts>x</texts><tex>y</tex><text>a</text><textx/></translation>"
              "<translations id=\"1\"><text>n</text></translations></entry>\n", {"a"}, {""}, nullptr},
        Shape{"attributes_and_spaces_in_odd_places",
              "<entry\nid='7'\n><translation\tid = \"1\" ><text id=\"9\" >b</text></translation><translation id='0'/>"
              "<translation\r\nid=\"0\"><text\n>a</text></translation></entry>\n", {"a"}, {"b"}, nullptr},
        Shape{"ids_written_with_references_and_spaces",
              "<entry><translation id=\"&#48;\"><text>a</text></translation><translation id=\"1&#9;\"><text>b</text>"
              "</translation><translation id=\" 1\"><text>c</text></translation></entry>\n", {"a"}, {""}, nullptr},
        Shape{"markup_past_the_first_16_bytes_of_a_text",
              "<entry><translation id=\"0\"><text>" + k20 + "&amp;" + k20 + "<!-- c -->z</text></translation>"
              "<translation id=\"1\"><text>" + k20 + k20 + "<![CDATA[<]]></text></translation></entry>\n",
              {k20 + "&" + k20 + "z"}, {k20 + k20 + "<"}, nullptr},
        Shape{"long_spaces_names_and_values",
              "<entry>                    \r\n\t\t<averyveryverylongelementname attribute=\"" + k20 + " > " + k20 +
              "\"/>                    <translation id=\"1\">" + k20 + "<text>b</text>" + k20 +
              "</translation></entry>\n", {""}, {"b"}, nullptr},
        Shape{"empty_texts", "<entry><translation id=\"0\"><text/></translation><translation id=\"1\"><text></text>"
              "</translation></entry>\n", {""}, {""}, nullptr},
        Shape{"an_end_tag_longer_than_its_start",
              "<entry><translation id=\"0\"><text>a</texts></translation></entry>\n", {}, {},
              "x.kvtml:4: chybný zápis XML (prvek <text> z řádku 4 končí značkou </texts>)"},
        Shape{"an_end_tag_shorter_than_its_start",
              "<entry><translation id=\"0\"><texts>a</text></translation></entry>\n", {}, {},
              "x.kvtml:4: chybný zápis XML (prvek <texts> z řádku 4 končí značkou </text>)"},
        Shape{"the_end_of_another_element_after_a_long_text",
              "<entry><translation id=\"0\"><text>\n" + k20 + "</translation></entry>\n", {}, {},
              "x.kvtml:5: chybný zápis XML (prvek <text> z řádku 4 končí značkou </translation>)"},
        Shape{"an_end_tag_without_its_close",
              "<entry><translation id=\"0\"><text>a</text</translation></entry>\n", {}, {},
              "x.kvtml:4: chybný zápis XML (koncová značka </text> nekončí znakem >)"},
        Shape{"a_less_than_sign_past_16_bytes_of_a_value", "<entry\nid=\"" + k20 + "<\"></entry>\n", {}, {},
              "x.kvtml:5: chybný zápis XML (hodnota atributu id obsahuje znak <)"},
        Shape{"a_value_never_closed", "\n<entry id=\"" + k20 + "<</entry>\n", {}, {},
              "x.kvtml:5: chybný zápis XML (značka <entry> se do konce souboru neuzavře)"},
        Shape{"an_attribute_twice_in_a_long_tag",
              "<entry " + k20 + "=\"1\" id=\"0\"\nid=\"1\"></entry>\n", {}, {},
              "x.kvtml:5: chybný zápis XML (atribut id je ve značce <entry> dvakrát)"},
        Shape{"a_line_break_past_16_bytes_of_a_word",
              "\n<entry><translation id=\"0\"><text>" + k20 + "\r\nk</text></translation></entry>\n", {}, {},
              "x.kvtml:5: pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)"}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

// Every cut of a document that holds each kind of markup reads or is refused with a
// file's fault: the reader never reads past the text's end (the sanitized build says
// so) nor fails otherwise.
TEST(KvtmlXmlCut, EveryPrefixReadsOrIsRefused) {
  // The document type has a ] inside a comment and a ]> inside a quoted entity value, neither of
  // which ends it, so cuts also fall within these nested states.
  const std::string whole = Document(
      "<!-- c -->\n<entry id='0'><?app x?><translation id = \"0\"><text>a&amp;&#x10D;<![CDATA[<b>]]></text>"
      "</translation><translation id='1'><text/></translation></entry>\n",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml [ <!-- ] --> <!ENTITY e \"]>\"> ]>\n");
  convert::ReadOptions options;
  options.format = convert::Format::Kvtml;
  size_t refused = 0;
  // Runs from the empty text to the whole document, size + 1 lengths in all. Two of them read, the
  // whole and the one without its last line break, which leaves size - 1 refused.
  for (size_t length = 0; length <= whole.size(); ++length) {
    try {
      // The result is dropped; what counts is whether it throws. An exception of another type
      // isn't caught and ends the test as failed.
      convert::Read(std::string_view(whole).substr(0, length), "x.kvtml", options);
    } catch (const convert::EFileFault&) {
      ++refused;
    }
  }
  // Only the whole document (and the cuts in the space after its root) reads.
  EXPECT_EQ(refused, whole.size() - 1);
  // Three sources make up this one word: the entity gives &, the reference gives č, and the CDATA
  // section gives b in its angle brackets, taken literally.
  EXPECT_EQ(convert::Read(whole, "x.kvtml", options).words1, Words{"a&č<b>"});
}

// Markup's characters are written escaped and read back; a character XML can't hold
// in any form (a control character other than tab, U+FFFE, U+FFFF) refuses the write,
// with the word shown.
TEST(KvtmlXmlWriting, EscapedCharactersReadBackAndCharactersXmlCantHoldAreRefused) {
  const std::string l1 = "A", l2 = "B";
  // The tab is the control character among these words that XML can hold, so it must come back
  // unchanged. The second pair has one empty side.
  const Words w1{"a&z", "tab\there"}, w2{"<&>\"'", ""};
  const std::string bytes = convert::Write({l1, w1, l2, w2}, convert::Format::Kvtml, "t");
  // The double quote is escaped but the apostrophe is left as it is, which a text allows.
  EXPECT_NE(bytes.find("<text>&lt;&amp;&gt;&quot;'</text>"), std::string::npos) << bytes;
  convert::ReadOptions options;
  options.format = convert::Format::Kvtml;
  const convert::WordList list = convert::Read(bytes, "x.kvtml", options);
  EXPECT_EQ(list.words1, w1);
  EXPECT_EQ(list.words2, w2);
  // Each word with the message it must cause. Control characters are shown as ? inside the quoted
  // word, while U+FFFE and U+FFFF are shown as they are; the code point at the end names the
  // culprit either way.
  const std::pair<std::string, std::string> refused[] = {
      {"a\x01z", "slovo „a?z“ nelze zapsat do souboru KVTML: znak U+0001 v XML být nemůže"},
      {"x\x1F", "slovo „x?“ nelze zapsat do souboru KVTML: znak U+001F v XML být nemůže"},
      {"a\uFFFEb", "slovo „a\uFFFEb“ nelze zapsat do souboru KVTML: znak U+FFFE v XML být nemůže"},
      {"\uFFFF", "slovo „\uFFFF“ nelze zapsat do souboru KVTML: znak U+FFFF v XML být nemůže"},
  };
  for (const auto& [word, message] : refused) {
    // Adds the expected message to failures in this round, as the loop's checks share the same
    // lines for each word.
    SCOPED_TRACE(message);
    try {
      // The bad word comes second, after a good one, so the check has to reach past the first
      // pair.
      convert::Write({l1, {"ok", word}, l2, {"b", "c"}}, convert::Format::Kvtml, "t");
      // ADD_FAILURE lets the loop go on to the remaining words, where FAIL would leave the test.
      ADD_FAILURE() << "written";
    } catch (const rtl::Exception& e) {
      // The fault is about a word and not about a place in a file, so the message has no file name
      // or line.
      EXPECT_EQ(e.Message(), message);
    }
  }
  // U+FFFD and U+FEFF are characters like any other.
  EXPECT_NO_THROW(convert::Write({l1, {"\uFFFD\uFEFF"}, l2, {"x"}}, convert::Format::Kvtml, "t"));
}

// The word texts read: each word followed by LF, every pair handed to the check with
// its line, and a check that throws ends the reading with its fault.
TEST(WordTexts, ReadAsTextsWithEachPairChecked) {
  // The first row, A;B, names the languages and is neither a pair nor handed to the check.
  convert::ReadOptions options;
  options.header = true;
  // Keeps strings of its own, so the comparison after the read doesn't depend on what the string
  // views point to.
  std::vector<std::tuple<std::string, std::string, long>> seen;
  // The check gets the line as something to call, line(), and not as a number. The quoted "a;b"
  // holds the separator and must still arrive as one word.
  const convert::WordTexts texts = convert::ReadTexts(
      "A;B\r\ndog;pes\r\n\r\n;\"a;b\"\r\n", "x.csv", options,
      [&](std::string_view a, std::string_view b, const convert::PairLine& line) { seen.emplace_back(a, b, line()); });
  // The second word is empty and leaves just its LF. Both texts thus have two line ends, and the
  // n-th line of one still belongs to the n-th line of the other.
  EXPECT_EQ(texts.words1, "dog\n\n");
  EXPECT_EQ(texts.words2, "pes\na;b\n");
  // The blank third line is no pair, though it counts in the line numbers: the second pair is
  // reported at 4.
  EXPECT_EQ(texts.pairs, 2u);
  EXPECT_EQ(texts.language2, "B");
  EXPECT_EQ(seen, (std::vector<std::tuple<std::string, std::string, long>>{{"dog", "pes", 2}, {"", "a;b", 4}}));

  EXPECT_THROW(convert::ReadTexts("A;B\r\nx;y\r\n", "x.csv", options,
                                  [](std::string_view, std::string_view, const convert::PairLine&) {
                                    // A type that isn't the reader's own fault, to show that the
                                    // check's exception comes out with its type kept.
                                    throw std::runtime_error("no");
                                  }),
               std::runtime_error);
}

// Writing word texts gives the bytes that writing the lists gives, for every format,
// handed on in pieces: a file larger than a piece never as one.
TEST(WordTexts, WrittenInPiecesAsTheListsAre) {
  // The same words are built twice, as lists for Write and as texts for WriteTexts, in the form
  // that ReadTexts gives: one LF after each word.
  Words w1, w2;
  std::string t1, t2;
  for (int i = 0; i < 60000; ++i) {
    w1.push_back("slovo " + std::to_string(i));
    t1 += w1.back() + "\n";
    // Multiples of 7 add nothing to the second side, which ends with 51,428 words against 60,000.
    // Rows pair by position, so from i = 7 on the numbers no longer match: "slovo 6" stands beside
    // "8" in its quotes. The last rows have an empty second side.
    if (i % 7) {
      // Multiples of 5 give an empty word in the middle of the list, and the others start with a
      // quote, which makes the text formats quote the field and KVTML escape it.
      w2.push_back(i % 5 ? "\"" + std::to_string(i) + "\"" : "");
      t2 += w2.back() + "\n";
    }
  }
  const std::string l1 = "A", l2 = "B";
  for (const convert::Format format : {convert::Format::Csv, convert::Format::Tab, convert::Format::Kvtml}) {
    // Declared inside the loop, so each format starts with an empty file and a count of zero.
    std::string joined;
    size_t pieces = 0;
    // The pieces are joined in the order they come, so a piece lost, repeated or out of order
    // shows up in the comparison below.
    const size_t rows = convert::WriteTexts({l1, t1, l2, t2}, format, "t", [&](std::string_view piece) {
      joined += piece;
      ++pieces;
    });
    // The returned count is that of the longer side and leaves out the CSV's row of language
    // names.
    EXPECT_EQ(rows, w1.size());
    // Write serves as the measure; its own bytes are checked against literal text in the tests of
    // the formats.
    EXPECT_EQ(joined, convert::Write({l1, w1, l2, w2}, format, "t"));
    // The first side's words alone come to 648,890 bytes before separators and markup, so a writer
    // that collects the whole file and hands it on at once fails here.
    EXPECT_GT(pieces, 1u) << joined.size() << " bytes";
  }
}

}  // namespace
