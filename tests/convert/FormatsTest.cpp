// Word lists read as other programs write them, and the bytes written.
#include <gtest/gtest.h>

#include "convert/WordLists.h"

namespace {

using convert::Format;
using Words = std::vector<std::string>;

// One reading case: name labels it, the fields from format to join except none of the expectations
// go into the read options, and the fields from encoding on are what the list must hold. The cases
// fill it by position, so a field added or moved in the middle shifts the meaning of each case
// below.
struct Input {
  const char* name;
  Format format;
  // A std::string and not a char pointer, so that UTF-16 cases can hold zero bytes; those give
  // their length (38 and 18 bytes) or the text would end at the first zero. Letters such as e in
  // Čeština are spelled \x65 after a hex escape, because the escape would otherwise take them as
  // further digits.
  std::string bytes;
  // Counted from 1, in the order wanted: {3, 2} makes the third column the first language. For
  // KVTML they count identifiers, so {3, 1} picks ids 2 and 0, Deutsch and English. Empty leaves
  // the choice to the reader, which then passes over the identifier and note type columns that an
  // export's header lines name.
  std::vector<int> columns;
  bool header;
  bool join;
  // Compared by its exact spelling: a CSV that starts with the UTF-8 mark must give "UTF-8 s BOM",
  // not plain "UTF-8".
  const char* encoding;
  const char* language1;
  const char* language2;
  // Equal in length, one element for each pair; a side without a word holds an empty string so
  // that the two stay in step.
  Words words1, words2;
  std::vector<long> lines;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// contents.
void PrintTo(const Input& c, std::ostream* os) { *os << c.name; }

class ReadsAsWritten : public ::testing::TestWithParam<Input> {};

// Copies the case into the options, reads once and compares each part of the list. The checks are
// EXPECT, so one wrong part doesn't hide the others.
TEST_P(ReadsAsWritten, ThePairsTheLanguagesAndTheEncoding) {
  const Input& c = GetParam();
  convert::ReadOptions options;
  options.format = c.format;
  options.columns = c.columns;
  options.header = c.header;
  options.join = c.join;
  // The default options refuse a list whose languages aren't known, as a test further down shows.
  // Cases without a header expect empty language names, so the demand has to be off here.
  options.requireLanguages = false;
  const convert::WordList list = convert::Read(c.bytes, "in", options);
  EXPECT_EQ(list.encoding, c.encoding);
  EXPECT_EQ(list.language1, c.language1);
  EXPECT_EQ(list.language2, c.language2);
  EXPECT_EQ(list.words1, c.words1);
  EXPECT_EQ(list.words2, c.words2);
  EXPECT_EQ(list.lines, c.lines);
}

// A KVTML file of three languages, as KDE's vocabulary programs save one: an entry
// without its Czech translation, and one whose texts are empty.
const std::string kThreeLanguages =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"kvtml2.dtd\">\n"
    "<kvtml version=\"2.0\">\n"
    " <information>\n  <generator>a vocabulary program</generator>\n  <title>Animals</title>\n </information>\n"
    " <identifiers>\n"
    "  <identifier id=\"0\">\n   <name>English</name>\n   <locale>en</locale>\n  </identifier>\n"
    "  <identifier id=\"1\">\n   <name>\xC4\x8C\x65\xC5\xA1tina</name>\n   <locale>cs</locale>\n  </identifier>\n"
    "  <identifier id=\"2\">\n   <name>Deutsch</name>\n   <locale>de</locale>\n  </identifier>\n"
    " </identifiers>\n"
    " <entries>\n"
    "  <entry id=\"0\">\n"
    "   <translation id=\"0\">\n    <text>dog</text>\n   </translation>\n"
    "   <translation id=\"1\">\n    <text>pes</text>\n    <comparison/>\n   </translation>\n"
    "   <translation id=\"2\">\n    <text>Hund</text>\n   </translation>\n"
    "  </entry>\n"
    "  <entry id=\"1\">\n"
    "   <translation id=\"2\">\n    <text>Katze</text>\n   </translation>\n"
    "   <translation id=\"0\">\n    <text>cat &amp; kitten</text>\n   </translation>\n"
    "  </entry>\n"
    "  <entry id=\"2\">\n"
    "   <translation id=\"0\">\n    <text></text>\n   </translation>\n"
    "   <translation id=\"1\">\n    <text>ko\xC4\x8Dka</text>\n   </translation>\n"
    "  </entry>\n"
    " </entries>\n"
    " <lessons>\n  <container>\n   <name>Lesson 1</name>\n   <entry id=\"0\"/>\n  </container>\n </lessons>\n"
    "</kvtml>\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadsAsWritten,
    ::testing::Values(
        // clang-format off
        // A Czech spreadsheet's CSV: semicolons, Windows-1250, CR LF.
        Input{"semicolon_csv_in_windows_1250", Format::Csv,
              "Angli\xE8tina;\xC8\x65\x9Atina\r\ndog;pes\r\ncat;ko\xE8ka\r\n\r\nhorse;k\xF9\xF2\r\n", {}, true, false,
              "Windows-1250", "Angličtina", "Čeština", {"dog", "cat", "horse"}, {"pes", "kočka", "kůň"}, {2, 3, 5}},
        // RFC 4180 quoting: separators, doubled quotes, empty cells, a last line
        // without its end; UTF-8 after the mark.
        Input{"quoted_csv_with_the_mark", Format::Csv,
              "\xEF\xBB\xBF\x61,b\r\n\"one, two\",\"say \"\"hi\"\"\"\r\n,empty\r\n\"\",\r\nlast,\"\xD0\xB4\xD0\xBE\xD0\xBC\"",
              {}, true, false, "UTF-8 s BOM", "a", "b", {"one, two", "", "", "last"},
              {"say \"hi\"", "empty", "", "дом"}, {2, 3, 4, 5}},
        // A quote inside an unquoted word is a letter of it, also when the separator
        // is guessed; one at a field's start still quotes it.
        Input{"quote_inside_an_unquoted_word", Format::Csv, "5\" nail;hrebik\ndog;pes\n\"a,b\";\"x \"\"y\"\"\"\n", {}, false,
              false, "UTF-8", "", "", {"5\" nail", "dog", "a,b"}, {"hrebik", "pes", "x \"y\""}, {1, 2, 3}},
        // The separator that gives every record the same columns, not the one the first
        // record holds most: a semicolon in a language's name, commas in a word.
        Input{"a_semicolon_in_a_language_name", Format::Csv,
              "Angli\xC4\x8Dtina (UK; US),\xC4\x8C\x65\xC5\xA1tina\r\ndog,pes\r\ncat,ko\xC4\x8Dka\r\n", {}, true, false,
              "UTF-8", "Angličtina (UK; US)", "Čeština", {"dog", "cat"}, {"pes", "kočka"}, {2, 3}},
        Input{"commas_in_a_word_of_semicolon_records", Format::Csv,
              "to look up, to search;vyhledat\r\ndog;pes\r\n\r\nfish;ryba\r\n", {}, false, false, "UTF-8", "", "",
              {"to look up, to search", "dog", "fish"}, {"vyhledat", "pes", "ryba"}, {1, 2, 4}},
        // Where two separators both give even columns, the comma wins, then the semicolon.
        Input{"comma_before_semicolon", Format::Csv, "a;b,c;d\ne;f,g;h\n", {}, false, false, "UTF-8", "", "",
              {"a;b", "e;f"}, {"c;d", "g;h"}, {1, 2}},
        Input{"semicolon_before_tab", Format::Csv, "a\tb;c\td\ne\tf;g\th\n", {}, false, false, "UTF-8", "", "",
              {"a\tb", "e\tf"}, {"c\td", "g\th"}, {1, 2}},
        // Quotes are read as each separator places them: the quoted semicolons are letters.
        Input{"quoted_separators_are_letters", Format::Csv, "\"a;b\";c\n\"d;e\";\"f,g\"\n", {}, false, false, "UTF-8",
              "", "", {"a;b", "d;e"}, {"c", "f,g"}, {1, 2}},
        // A U+FEFF after the mark is a letter of the word.
        Input{"a_zero_width_no_break_space_after_the_mark", Format::Csv,
              "\xEF\xBB\xBF\"\xEF\xBB\xBFx\",\xEF\xBB\xBFy\r\n", {}, false, false, "UTF-8 s BOM", "", "",
              {"\uFEFFx"}, {"\uFEFFy"}, {1}},
        // Without a single UTF-8 sequence of two bytes, a file is Windows-1250.
        Input{"windows_1250_without_any_utf8_sequence", Format::Csv, "a,b\r\nko\xE8ka,\xE8\r\n", {}, true, false,
              "Windows-1250", "a", "b", {"kočka"}, {"č"}, {2}},
        // Columns picked and ordered; a tab-separated CSV; a decomposed "č" composed.
        Input{"columns_picked", Format::Csv, "n\tcs\ten\r\n1\tc\xCC\x8C\xC3\xA1p\tstork\r\n", {3, 2}, true, false,
              "UTF-8", "en", "cs", {"stork"}, {"čáp"}, {2}},
        // A quoted line break made a space.
        Input{"joined_line_break", Format::Csv, "a,b\n\"two\r\nlines\",x\n\"next\",y\n", {}, true, true, "UTF-8", "a",
              "b", {"two lines", "next"}, {"x", "y"}, {2, 4}},
        // A spreadsheet's "Unicode text": UTF-16 little-endian after its mark, tabs.
        Input{"utf16_le_tab_text", Format::Tab,
              std::string("\xFF\xFE\x64\0o\0g\0\t\0p\0e\0s\0\r\0\n\0" "a\0\xF1\0o\0\t\0" "4\x04>\x04<\x04\r\0\n\0",
                          38),
              {}, false, false, "UTF-16 LE", "", "", {"dog", "año"}, {"pes", "дом"}, {1, 2}},
        Input{"utf16_be_tab_text", Format::Tab,
              std::string("\xFE\xFF\0x\0\t\0y\0\n\xD8\x3D\xDE\x00\0\t\0z", 18), {}, false, false, "UTF-16 BE", "", "",
              {"x", "\xF0\x9F\x98\x80"}, {"y", "z"}, {1, 2}},
        // A flash-card program's "Notes in Plain Text" export: its header lines, HTML
        // in the fields, the tags in a column of their own.
        Input{"plain_text_export_with_html", Format::Tab,
              "#separator:tab\n#html:true\n#columns:Front\tBack\tTags\n#tags column:3\n"
              "<b>dog</b>\tpes&nbsp;dom&aacute;c&#237;\tanimals\n"
              "\"a &quot;cat&quot;\"\t<div>ko&#x10D;ka</div>\t\n"
              "1 &lt; 2 &amp;&amp; fish\t<div>ryba</div><div><br></div>\tanimals food\n",
              {}, false, false, "UTF-8", "Front", "Back", {"dog", "a \"cat\"", "1 < 2 && fish"},
              {"pes domácí", "kočka", "ryba"}, {5, 6, 7}},
        // The same with identifier and note type columns before the fields, a comma
        // as separator, and two lines of a field joined.
        Input{"plain_text_export_with_metadata_columns", Format::Tab,
              "#separator:Comma\n#html:true\n#guid column:1\n#notetype column:2\n"
              "f3$Kq,Basic,house,<div>d\xC5\xAFm</div><div>stavení</div>\n",
              {}, false, true, "UTF-8", "", "", {"house"}, {"dům stavení"}, {5}},
        // Tab text whose first word only looks like a header line.
        Input{"a_word_with_a_colon_and_a_hash", Format::Tab, "#1: one\tjedna\n", {}, false, false, "UTF-8", "", "",
              {"#1: one"}, {"jedna"}, {1}},
        Input{"kvtml_with_three_translations", Format::Kvtml, kThreeLanguages, {}, false, false, "UTF-8", "English",
              "Čeština", {"dog", "cat & kitten", ""}, {"pes", "", "kočka"}, {23, 35, 43}},
        Input{"kvtml_other_translations", Format::Kvtml, kThreeLanguages, {3, 1}, false, false, "UTF-8", "Deutsch",
              // clang-format on
              "English",
              {"Hund", "Katze", ""},
              {"dog", "cat & kitten", ""},
              {23, 35, 43}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that must be refused. There is no expected list, as the reader throws instead of
// returning one.
struct Fault {
  const char* name;
  Format format;
  std::string bytes;
  std::vector<int> columns;
  // The whole message, with the file's name and line in front. In the first case the blank third
  // line is counted, so the short row "z" is reported at 4.
  const char* message;
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class RefusesWithItsLine : public ::testing::TestWithParam<Fault> {};

// Passes when Read throws an EFileFault with exactly the case's message. An exception of another
// type leaves the test and fails it.
TEST_P(RefusesWithItsLine, TheFileAndTheLine) {
  convert::ReadOptions options;
  options.format = GetParam().format;
  options.columns = GetParam().columns;
  // Text formats take their language names from the header row, so a case can't be refused for
  // lacking languages before it reaches its own fault.
  options.header = true;
  try {
    // The same .csv name serves the tab and KVTML cases too: the format set in the options decides
    // how the bytes are read, and the name shows up in the message.
    convert::Read(GetParam().bytes, "slovicka.csv", options);
    // FAIL records the failure and returns; by default it throws nothing, so the catch below
    // doesn't see it.
    FAIL() << "read without a fault";
  } catch (const convert::EFileFault& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesWithItsLine,
    ::testing::Values(
        // clang-format off
        Fault{"a_missing_column", Format::Csv, "a;b\r\nx;y\r\n\r\nz\r\n", {}, "slovicka.csv:4: řádek nemá sloupec 2 (oddělovač: středník)"},
        Fault{"a_column_asked_for_beyond_the_header", Format::Csv, "a;b\r\n", {1, 3},
              "slovicka.csv:1: řádek nemá sloupec 3 (oddělovač: středník)"},
        Fault{"a_quoted_line_break", Format::Csv, "a,b\n\"x\",y\nz,\"two\nlines\"\n", {},
              "slovicka.csv:3: pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)"},
        Fault{"a_br_in_html", Format::Tab, "#html:true\nA\tB\nx\ty<br/>z\n", {},
              "slovicka.csv:3: pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)"},
        Fault{"an_unclosed_quote", Format::Csv, "a,b\nx,y\n\"open,z\nmore\n", {},
              "slovicka.csv:3: uvozovky otevřené na tomto řádku se do konce souboru neuzavřou"},
        Fault{"a_line_break_in_a_kvtml_text", Format::Kvtml,
              "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>A</name></identifier>"
              "<identifier id=\"1\"><name>B</name></identifier></identifiers>\n<entries><entry id=\"0\">\n"
              "<translation id=\"0\"><text>two\nlines</text></translation></entry></entries></kvtml>",
              {}, "slovicka.csv:3: pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)"},
        Fault{"a_kvtml_language_missing", Format::Kvtml,
              "<kvtml version=\"2.0\">\n<identifiers><identifier id=\"0\"><name>A</name></identifier></identifiers>"
              "</kvtml>",
              {}, "slovicka.csv:2: soubor nemá jazyk 2 (identifikátor 1)"},
        Fault{"kvtml_1", Format::Kvtml, "<kvtml version=\"1.0\"><e><o>a</o></e></kvtml>", {},
              "slovicka.csv:1: verzi KVTML „1.0“ číst nelze, jen verzi 2.0"},
        Fault{"kvtml_said_to_be_utf8_in_latin1", Format::Kvtml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<!-- bj\xF6rn -->\n</kvtml>", {},
              "slovicka.csv:3: text není v kódování UTF-8, které soubor uvádí"},
        Fault{"kvtml_without_a_version", Format::Kvtml, "<kvtml encoding=\"UTF-8\">\n<e><o>a</o></e></kvtml>", {},
              "slovicka.csv:1: soubor je ve starší verzi KVTML bez čísla verze; číst lze jen verzi 2.0"},
        Fault{"partly_utf8", Format::Csv, "a,b\r\nko\xC4\x8Dka,x\r\n\r\nko\xE8ka,y\r\n", {},
              "slovicka.csv:4: soubor je zčásti v kódování UTF-8, ale na tomto řádku je bajt, který do UTF-8 nepatří"},
        Fault{"broken_xml", Format::Kvtml, "<kvtml version=\"2.0\">\n<entries>\n</kvtml>", {},
              // clang-format on
              "slovicka.csv:3: chybný zápis XML (prvek <entries> z řádku 2 končí značkou </kvtml>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// With neither a header nor languages given, the reader can't name the two sides and refuses the
// list; the message has to tell the user both ways out.
TEST(ReadsAsWritten, WithoutLanguagesTheRefusalNamesBothOptions) {
  convert::ReadOptions options;
  try {
    convert::Read("dog,pes\r\n", "slovicka.csv", options);
    FAIL();
  } catch (const convert::EFileFault& e) {
    EXPECT_EQ(e.Line(), 0);
    EXPECT_NE(e.Message().find("slovicka.csv: "), std::string::npos);
    EXPECT_NE(e.Message().find("--header"), std::string::npos);
    EXPECT_NE(e.Message().find("--languages"), std::string::npos);
  }
  // Giving the languages lifts the refusal for the same bytes, and the only row stays a pair, not
  // a header.
  options.languages = std::array<std::string, 2>{"en", "cs"};
  const convert::WordList list = convert::Read("dog,pes\r\n", "slovicka.csv", options);
  EXPECT_EQ(list.words1, Words{"dog"});
  EXPECT_EQ(list.language2, "cs");
}

// The bytes written, for lists of unequal length: rows up to the longer one, the
// missing side empty, fields quoted only where a reader needs it.
TEST(Writes, TheBytesOfEachTextFormat) {
  const std::string l1 = "Čeština", l2 = "a,b";
  const Words w1{"dog", "say \"hi\"", "#1", "x\ty"};
  const Words w2{"pes", "\"quoted\""};
  EXPECT_EQ(
      convert::Write({l1, w1, l2, w2}, Format::Csv, "t"),
      "\xEF\xBB\xBFČeština,\"a,b\"\r\ndog,pes\r\n\"say \"\"hi\"\"\",\"\"\"quoted\"\"\"\r\n\"#1\",\r\n\"x\ty\",\r\n");
  EXPECT_EQ(convert::Write({l1, w1, l2, w2}, Format::Tab, "t"),
            "dog\tpes\nsay \"hi\"\t\"\"\"quoted\"\"\"\n\"#1\"\t\n\"x\ty\"\t\n");
}

// A partly UTF-8 file read in the encoding given: UTF-8, each byte that is no UTF-8 a
// U+FFFD and counted; Windows-1250 byte for byte; UTF-16 without its mark.
TEST(ReadsAsWritten, InTheEncodingGiven) {
  const std::string mixed = "a,b\r\nko\xC4\x8Dka,x\r\nko\xE8ka,\xFF\xFE\r\n";
  convert::ReadOptions options;
  options.header = true;
  options.encoding = convert::TextEncoding::Utf8;
  convert::WordList list = convert::Read(mixed, "in", options);
  EXPECT_EQ(list.encoding, "UTF-8");
  EXPECT_EQ(list.replaced, 3u);
  EXPECT_EQ(list.words1, (Words{"kočka", "ko\uFFFDka"}));
  EXPECT_EQ(list.words2, (Words{"x", "\uFFFD\uFFFD"}));
  options.encoding = convert::TextEncoding::Windows1250;
  list = convert::Read(mixed, "in", options);
  EXPECT_EQ(list.encoding, "Windows-1250");
  EXPECT_EQ(list.replaced, 0u);
  EXPECT_EQ(list.words1, (Words{"koÄŤka", "kočka"}));
  options.encoding = convert::TextEncoding::Utf16;
  list = convert::Read(std::string("a\0,\0b\0\n\0x\0,\0\x0D\x01\n\0", 16), "in", options);
  EXPECT_EQ(list.encoding, "UTF-16 LE");
  EXPECT_EQ(list.words2, Words{"č"});
  list = convert::Read(std::string("\0a\0,\0b\0\n\0x\0,\x01\x0D", 14), "in", options);
  EXPECT_EQ(list.encoding, "UTF-16 BE");
  EXPECT_EQ(list.words2, Words{"č"});
  EXPECT_EQ(list.language2, "b");
}

// Whatever a word holds, a written file reads back as the same lists: separators,
// quotes, spaces at the ends, a U+FEFF at the start, in either text format.
TEST(Writes, TextThatReadsBackWordForWord) {
  const std::string l1 = "Angličtina (UK; US)", l2 = " Čeština\t";
  const Words w1{"to look up, to search;vyhledat", "\uFEFFx", " lead", "trail ", "a\tb", "\"q\"", "#h", "", "a;b"};
  const Words w2{"\uFEFF", "x;y", "\"", "p,q", ";", ",", "\t", "c d", "\uFEFF\uFEFFz"};
  for (const Format format : {Format::Csv, Format::Tab}) {
    convert::ReadOptions options;
    options.format = format;
    options.header = format == Format::Csv;
    options.requireLanguages = false;
    const convert::WordList list = convert::Read(convert::Write({l1, w1, l2, w2}, format, "t"), "in", options);
    if (format == Format::Csv) {
      EXPECT_EQ(list.language1, l1);
      EXPECT_EQ(list.language2, l2);
    }
    EXPECT_EQ(list.words1, w1) << convert::FormatName(format);
    EXPECT_EQ(list.words2, w2) << convert::FormatName(format);
  }
  // The first word of a tab text quoted, or its U+FEFF would be the file's mark.
  EXPECT_EQ(convert::Write({l1, Words{"\uFEFFa"}, l2, Words{"b"}}, Format::Tab, "t"), "\"\uFEFFa\"\tb\n");
}

TEST(Writes, KvtmlThatReadsBackWithEveryEntry) {
  const std::string l1 = "English", l2 = "Русский";
  // The second pair is empty on both sides, once by an empty word and once by the shorter list; it
  // must still come back as a pair.
  const Words w1{"a < b", ""}, w2{"дом"};
  const std::string bytes = convert::Write({l1, w1, l2, w2}, Format::Kvtml, "Moje & tvoje");
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n")) << bytes;
  EXPECT_NE(bytes.find("<title>Moje &amp; tvoje</title>"), std::string::npos);
  // Entry ids count from 0, so id 1 is the second entry.
  EXPECT_NE(bytes.find("<entry id=\"1\"/>"), std::string::npos) << "the lesson holds both entries";
  // Neither header nor languages are set: a KVTML file carries its language names in its
  // identifiers, which satisfies the default demand for them.
  convert::ReadOptions options;
  options.format = Format::Kvtml;
  const convert::WordList list = convert::Read(bytes, "x.kvtml", options);
  EXPECT_EQ(list.language1, l1);
  EXPECT_EQ(list.language2, l2);
  EXPECT_EQ(list.words1, w1);
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(list.words2, (Words{"дом", ""}));
}

TEST(Formats, ByExtensionAndByName) {
  // The case of the extension doesn't matter, and the dot in the directory name b.c is passed
  // over.
  EXPECT_EQ(convert::FormatOfFile("/a/b.c/Slova.CSV"), Format::Csv);
  EXPECT_EQ(convert::FormatOfFile("x.tsv"), Format::Tab);
  EXPECT_EQ(convert::FormatOfFile("x.txt"), Format::Tab);
  EXPECT_EQ(convert::FormatOfFile("x.kvtml"), Format::Kvtml);
  // Only the last part of the path counts: x has no extension, whatever its directory is called.
  EXPECT_EQ(convert::FormatOfFile("a.csv/x"), std::nullopt);
  // A leading dot belongs to the file's name and starts no extension.
  EXPECT_EQ(convert::FormatOfFile(".csv"), std::nullopt);
  // Names are matched without regard to case, and an unknown one gives nullopt, not an exception.
  EXPECT_EQ(convert::FormatNamed("KVTML"), Format::Kvtml);
  EXPECT_EQ(convert::FormatNamed("xls"), std::nullopt);
}

}  // namespace
