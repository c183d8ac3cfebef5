// Word lists read as other programs write them, and the bytes written.
#include <gtest/gtest.h>

#include "convert/WordLists.h"

namespace {

using convert::Format;
using Words = std::vector<std::string>;

struct Input {
  const char* name;
  Format format;
  std::string bytes;
  std::vector<int> columns;
  bool header;
  bool join;
  const char* encoding;
  const char* language1;
  const char* language2;
  Words words1, words2;
  std::vector<long> lines;
};

void PrintTo(const Input& c, std::ostream* os) { *os << c.name; }

class ReadsAsWritten : public ::testing::TestWithParam<Input> {};

TEST_P(ReadsAsWritten, ThePairsTheLanguagesAndTheEncoding) {
  const Input& c = GetParam();
  convert::ReadOptions options;
  options.format = c.format;
  options.columns = c.columns;
  options.header = c.header;
  options.join = c.join;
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

INSTANTIATE_TEST_SUITE_P(Files, ReadsAsWritten,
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

struct Fault {
  const char* name;
  Format format;
  std::string bytes;
  std::vector<int> columns;
  const char* message;
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class RefusesWithItsLine : public ::testing::TestWithParam<Fault> {};

TEST_P(RefusesWithItsLine, TheFileAndTheLine) {
  convert::ReadOptions options;
  options.format = GetParam().format;
  options.columns = GetParam().columns;
  options.header = true;
  try {
    convert::Read(GetParam().bytes, "slovicka.csv", options);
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
        Fault{"broken_xml", Format::Kvtml, "<kvtml version=\"2.0\">\n<entries>\n</kvtml>", {},
              // clang-format on
              "slovicka.csv:3: chybný zápis XML (prvek <entries> z řádku 2 končí značkou </kvtml>)"}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST(Writes, KvtmlThatReadsBackWithEveryEntry) {
  const std::string l1 = "English", l2 = "Русский";
  const Words w1{"a < b", ""}, w2{"дом"};
  const std::string bytes = convert::Write({l1, w1, l2, w2}, Format::Kvtml, "Moje & tvoje");
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n")) << bytes;
  EXPECT_NE(bytes.find("<title>Moje &amp; tvoje</title>"), std::string::npos);
  EXPECT_NE(bytes.find("<entry id=\"1\"/>"), std::string::npos) << "the lesson holds both entries";
  convert::ReadOptions options;
  options.format = Format::Kvtml;
  const convert::WordList list = convert::Read(bytes, "x.kvtml", options);
  EXPECT_EQ(list.language1, l1);
  EXPECT_EQ(list.language2, l2);
  EXPECT_EQ(list.words1, w1);
  EXPECT_EQ(list.words2, (Words{"дом", ""}));
}

TEST(Formats, ByExtensionAndByName) {
  EXPECT_EQ(convert::FormatOfFile("/a/b.c/Slova.CSV"), Format::Csv);
  EXPECT_EQ(convert::FormatOfFile("x.tsv"), Format::Tab);
  EXPECT_EQ(convert::FormatOfFile("x.txt"), Format::Tab);
  EXPECT_EQ(convert::FormatOfFile("x.kvtml"), Format::Kvtml);
  EXPECT_EQ(convert::FormatOfFile("a.csv/x"), std::nullopt);
  EXPECT_EQ(convert::FormatOfFile(".csv"), std::nullopt);
  EXPECT_EQ(convert::FormatNamed("KVTML"), Format::Kvtml);
  EXPECT_EQ(convert::FormatNamed("xls"), std::nullopt);
}

}  // namespace
