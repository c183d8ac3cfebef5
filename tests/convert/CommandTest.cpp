// vokabo-convert as a user runs it: its exit codes, its messages, and the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "store/Store.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// The outcome of one run of the program: the exit code and the whole of both output streams, so
// that a test can compare them exactly.
struct Ran {
  // Stays -1 when there is no normal exit to take a code from. The program's own codes in these
  // tests are 0, 1 and 2, so -1 matches no expectation.
  int code = -1;
  std::string out, err;
};

// Single quotes keep the shell from reading anything inside them, so arguments such as ; or |
// reach the program as they are. A quote within the argument has to close the string, stand
// escaped, and open it again: it's becomes 'it'\''s'. An empty argument becomes '' and still
// counts as one, which the case an_empty_name needs.
std::string Quoted(const std::string& argument) {
  std::string q = "'";
  for (char c : argument) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program run in the current folder, its output caught in files beside the folder.
Ran Convert(const std::vector<std::string>& arguments) {
  // Both files lie next to the current folder, not in it, because tests compare that folder's
  // content before and after a run. Their names come from the folder's: for /tmp/abc they are
  // /tmp/abc.out and /tmp/abc.out.err.
  const std::string outFile = fs::current_path().parent_path() / (fs::current_path().filename().string() + ".out");
  const std::string errFile = outFile + ".err";
  std::string command = Quoted(VOKABO_CONVERT);
  for (const std::string& a : arguments) command += " " + Quoted(a);
  // The redirection signs stay outside the quotes, since the shell has to act on them; only the
  // file names are quoted.
  command += " >" + Quoted(outFile) + " 2>" + Quoted(errFile);
  // Waits until the program ends, so a program that blocks would hang the test with it.
  const int status = std::system(command.c_str());
  Ran ran;
  // std::system returns a wait status, not an exit code: the code has to be taken out of it, and
  // only exists when the process exited by itself.
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = ReadBytes(outFile);
  ran.err = ReadBytes(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  return ran;
}

// Every file under the folder and its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  // A map keyed by relative path, so two snapshots compare equal whatever order the file system
  // lists its entries in.
  std::map<std::string, std::string> files;
  // Goes into subfolders too. An entry that isn't a regular file is recorded by a fixed text in
  // place of its bytes, so that an added or lost folder still shows in a comparison.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[e.path().lexically_relative(folder).string()] = e.is_regular_file() ? ReadBytes(e.path()) : "(folder)";
  return files;
}

// Words of three scripts, empty words, quotes and the formats' separators.
const store::Dictionary kMixed{"Čeština",
                               {"pes", "", "kočka", "\"v uvozovkách\"", "a, b; c", "#1", "řeřicha", "", "x\ty"},
                               "Español / русский",
                               {"perro", "año", "", "say \"hi\"", "дом", "mañana", "кошка", "", "ñ"}};

// One way out and back: the dictionary is exported to the file and imported from it under another
// name. Import and export options are apart because the two commands need different ones for the
// same file.
struct Trip {
  // Also becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* file;
  std::vector<std::string> importOptions;
  // Has a default so that a case whose file extension tells the format can leave it out.
  std::vector<std::string> exportOptions = {};
};

// GoogleTest finds this by its name and the argument's type, and prints the case's name in a
// failure instead of the struct's bytes.
void PrintTo(const Trip& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<Trip> {};

// Compares the two dictionary files themselves, not words read back from them, so a change in the
// order, the languages, the empty words or the encoding fails the test.
TEST_P(RoundTrip, GivesTheDictionaryByteForByte) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("Moje", kMixed), store::Creation::Created);
  std::vector<std::string> out{"export", "Moje", GetParam().file};
  out.insert(out.end(), GetParam().exportOptions.begin(), GetParam().exportOptions.end());
  const Ran exported = Convert(out);
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  // kMixed holds nine words on each side. The eighth pair is empty on both, and has to be counted
  // and carried through like the rest.
  EXPECT_NE(exported.out.find("9 dvojic slov"), std::string::npos) << exported.out;

  std::vector<std::string> arguments{"import", GetParam().file, "Znovu"};
  arguments.insert(arguments.end(), GetParam().importOptions.begin(), GetParam().importOptions.end());
  const Ran imported = Convert(arguments);
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  // Holds only if the import ends up with the same language names as kMixed, whether they come
  // from the file or from the options.
  EXPECT_EQ(ReadBytes("slovnik/Znovu.slv"), ReadBytes("slovnik/Moje.slv"));
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "Moje\r\nZnovu\r\n");
}

// The import options differ by what each format carries. The CSV has the languages in its first
// row, so it needs --header; KVTML names them itself; tab text has no place for them, so they are
// given again, spelled as in kMixed. The extension .data tells no format, so that case names it on
// both commands, once as tsv and once as txt, which must mean the same.
INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    ::testing::Values(Trip{"csv", "slova.csv", {"--header"}},
                      Trip{"tab_text", "slova.tsv", {"--languages", "Čeština", "Español / русский"}},
                      Trip{"txt_named_by_format",
                           "slova.data",
                           {"--format", "txt", "--languages", "Čeština", "Español / русский"},
                           {"--format", "tsv"}},
                      Trip{"kvtml", "slova.kvtml", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Import, SaysWhatItReadAndReplacesAListedDictionaryOnlyWhenAsked) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  // The e after \xC8 is written \x65 because a hex escape takes in every hex digit that follows:
  // \xC8e would be read as one escape. The same is done wherever such a letter follows a byte in
  // these tests.
  WriteBytes("slovicka.csv", "Angli\xE8tina;\xC8\x65\x9Atina\r\ndog;pes\r\n");
  // No dictionary name is given, so it is taken from the file's name without its extension:
  // slovicka.
  Ran ran = Convert({"import", "slovicka.csv", "--header"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Slovník „slovicka“ vytvořen ze souboru slovicka.csv: 1 dvojice slov, CSV v kódování Windows-1250, "
            "oddělovač: středník.\n");
  // The dictionary file's layout: the first language, its words, a line of three dashes, then the
  // second language in the same way, each line ended by CR LF. This is why a word of three dashes
  // is refused further on.
  EXPECT_EQ(ReadBytes("slovnik/slovicka.slv"), "Angli\xE8tina\r\ndog\r\n---\r\n\xC8\x65\x9Atina\r\npes\r\n---\r\n");

  WriteBytes("slovicka.csv", "a;b\r\ncat;ko\xE8ka\r\nhorse;k\xF9\xF2\r\n");
  // Languages given over the file's header row, which is then skipped.
  ran = Convert(
      {"import", "slovicka.csv", "--replace", "--header", "--languages", "Anglicky", "Česky", "--columns", "2,1"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Slovník „slovicka“ nahrazen ze souboru slovicka.csv: 2 dvojice slov, CSV v kódování Windows-1250, "
            "oddělovač: středník.\n");
  // With --columns 2,1 the first list is the file's second column. The languages given name the
  // lists after that choice, not the file's columns, so "Anglicky" heads the Czech words here.
  EXPECT_EQ(ReadBytes("slovnik/slovicka.slv"),
            "Anglicky\r\nko\xE8ka\r\nk\xF9\xF2\r\n---\r\n\xC8\x65sky\r\ncat\r\nhorse\r\n---\r\n");
  // Replacing leaves the name in the catalogue once; it isn't listed a second time.
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "slovicka\r\n");
}

// -C works on another folder's dictionaries; the file is still found from here.
TEST(Import, IntoAnotherFolder) {
  // Starts without the folder slovnik, so that the last check can show that the run made none
  // here.
  testsupport::TempFolder dir(false);
  fs::create_directories("elsewhere/slovnik");
  WriteBytes("elsewhere/slovnik/seznam.slv", "");
  // Lies in the current folder, not in elsewhere: -C must not change where the file to import is
  // looked for.
  WriteBytes("a.tsv", "dog\tpes\n");
  const Ran ran = Convert({"-C", "elsewhere", "import", "a.tsv", "--languages", "A", "B"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ReadBytes("elsewhere/slovnik/a.slv"), "A\r\ndog\r\n---\r\nB\r\npes\r\n---\r\n");
  EXPECT_FALSE(fs::exists("slovnik"));
}

TEST(Export, ReplacesAFileOnlyWithForceAndLeavesNoTemporaryFile) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  // The lists are of unequal length on purpose. The longer one sets the number of pairs, two, and
  // the missing word is written as an empty field: the row "y,".
  ASSERT_EQ(store::CreateDictionary("d", {"A", {"x", "y"}, "B", {"z"}}), store::Creation::Created);
  WriteBytes("out.csv", "old");
  EXPECT_EQ(Convert({"export", "d", "out.csv"}).code, 1);
  EXPECT_EQ(ReadBytes("out.csv"), "old");
  const Ran forced = Convert({"export", "d", "out.csv", "--force"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(forced.out, "Slovník „d“ zapsán do souboru out.csv: 2 dvojice slov, CSV v kódování UTF-8.\n");
  // The file begins with the UTF-8 mark, and nothing of the old content is left after the new.
  EXPECT_EQ(ReadBytes("out.csv"), "\xEF\xBB\xBF\x41,B\r\nx,z\r\ny,\r\n");
  EXPECT_EQ(testsupport::ListFolder("."), "out.csv slovnik");
  // The mask leaves one bit, the owner's right to read, so the check doesn't depend on the umask
  // the tests run under.
  EXPECT_EQ(fs::status("out.csv").permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

// An export the format can't hold stops with its reason, and leaves no file, not even
// its temporary one.
TEST(Export, AWordKvtmlCantHoldLeavesNoFile) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("d", {"A", {"x\x01y"}, "B", {"z"}}), store::Creation::Created);
  const Ran ran = Convert({"export", "d", "out.kvtml"});
  EXPECT_EQ(ran.code, 1);
  // XML 1.0 allows U+0001 in no form, not even as a character reference, so there is no way to
  // escape it. The message shows it as "?" and names its code.
  EXPECT_EQ(ran.err, "vokabo-convert: slovo „x?y“ nelze zapsat do souboru KVTML: znak U+0001 v XML být nemůže.\n");
  EXPECT_EQ(testsupport::ListFolder("."), "slovnik");
  // The same dictionary goes into a CSV, which shows that the refusal comes from the format and
  // not from the dictionary.
  ASSERT_EQ(Convert({"export", "d", "out.csv"}).code, 0) << "CSV holds it";
}

// One run that must fail: what is on disk before it, the arguments, and the exact exit code and
// error output.
struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  const char* file;  // written before the run, with `bytes`
  std::string bytes;
  int code;
  // The whole error output with its final line end, compared for equality, so any rewording of a
  // message has to be made here as well.
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Refuses : public ::testing::TestWithParam<Refusal> {};

// The folder holds the catalogue listing "d" and its dictionary; nothing of it, nor of
// the file read, changes on a refusal.
TEST_P(Refuses, WithItsMessageAndExitCodeAndTheFolderAsItWas) {
  // Each case gets a folder of its own, so none depends on what another left behind.
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("d", {"A", {"x"}, "B", {"y"}}), store::Creation::Created);
  // An empty name means that no file is written. Several such cases import a w.csv that isn't
  // there and still expect a complaint about an option, so the options have to be checked before
  // the file is opened.
  if (*GetParam().file) {
    // A bare name such as w.csv has an empty parent path, so "." is used instead. The case of
    // elsewhere/slovnik/x needs its folders made first.
    fs::create_directories(fs::path(GetParam().file).parent_path().empty() ? "."
                                                                           : fs::path(GetParam().file).parent_path());
    WriteBytes(GetParam().file, GetParam().bytes);
  }
  // Taken after the case's file is written, so that file is part of the comparison, and so is
  // anything the run might add.
  const auto before = FolderBytes(".");
  const Ran ran = Convert(GetParam().arguments);
  EXPECT_EQ(ran.code, GetParam().code);
  EXPECT_EQ(ran.err, GetParam().message);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(FolderBytes("."), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(
        // clang-format off
        Refusal{"a_missing_column", {"import", "w.csv", "--header"}, "w.csv", "A;B\r\ndog;pes\r\ncat\r\n", 1,
                "w.csv:3: řádek nemá sloupec 2 (oddělovač: středník)\n"},
        Refusal{"a_line_break_in_a_field", {"import", "w.csv", "--header"}, "w.csv", "A,B\r\n\"two\r\nlines\",x\r\n", 1,
                "w.csv:2: pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)\n"},
        Refusal{"a_word_of_three_dashes", {"import", "w.csv", "--header"}, "w.csv", "A,B\r\nx,y\r\nz,---\r\n", 1,
                "w.csv:3: Slovo „---“ nelze uložit: v souboru odděluje jazyky.\n"},
        // The entry's line is counted when the check asks for it, after the line of a
        // text further on was counted for its line break.
        Refusal{"a_word_of_three_dashes_in_kvtml", {"import", "w.kvtml", "--join"}, "w.kvtml",
                "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<identifiers><identifier id=\"0\"><name>A</name>"
                "</identifier><identifier id=\"1\"><name>B</name></identifier></identifiers>\n<entries>\n<entry>"
                "<translation id=\"0\"><text>x</text></translation><translation id=\"1\"><text>y</text></translation>"
                "</entry>\n<entry>\n<translation id=\"0\"><text>a\nb</text></translation>\n<translation id=\"1\">"
                "<text>---</text></translation></entry>\n</entries></kvtml>\n", 1,
                "w.kvtml:6: Slovo „---“ nelze uložit: v souboru odděluje jazyky.\n"},
        Refusal{"ctrl_z_in_a_word", {"import", "w.tsv", "--languages", "A", "B"}, "w.tsv", "x\ty\nko\x1A\tz\n", 1,
                "w.tsv:2: Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec.\n"},
        Refusal{"ctrl_z_in_a_language", {"import", "w.csv", "--header"}, "w.csv", "A\x1A,B\r\nx,y\r\n", 1,
                "w.csv:1: Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec.\n"},
        Refusal{"a_partly_utf8_file", {"import", "w.csv", "--header"}, "w.csv", "A,B\r\nko\xC4\x8Dka,x\r\nko\xE8ka,y\r\n",
                1, "w.csv:3: soubor je zčásti v kódování UTF-8, ale na tomto řádku je bajt, který do UTF-8 nepatří; "
                   "kódování určí volba --encoding utf-8, windows-1250 nebo utf-16\n"},
        Refusal{"a_separator_given_that_gives_one_column", {"import", "w.csv", "--header", "--separator", "tab"},
                "w.csv", "A,B\r\nx,y\r\n", 1, "w.csv:1: řádek nemá sloupec 2 (oddělovač: tabulátor)\n"},
        Refusal{"a_name_with_a_slash", {"import", "w.csv", "../w", "--header"}, "w.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: název slovníku „../w“ obsahuje lomítko „/“, které v názvu souboru být nemůže (slovník "
                "leží vždy přímo ve složce slovnik)\n"},
        Refusal{"an_empty_name", {"import", "w.csv", "", "--header"}, "w.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: název slovníku je prázdný\n"},
        Refusal{"a_name_of_too_many_characters", {"import", "w.csv", std::string(248, 'x'), "--header"}, "w.csv",
                "A,B\r\nx,y\r\n", 1, "vokabo-convert: název slovníku „xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…“ je "
                "příliš dlouhý: má 248 znaků a smí mít nejvýš 247\n"},
        Refusal{"a_name_of_too_many_bytes", {"import", "w.csv", [] { std::string n; for (int i = 0; i < 126; ++i) n += "č"; return n; }(), "--header"},
                "w.csv", "A,B\r\nx,y\r\n", 1, "vokabo-convert: název slovníku „čččččččččččččččččččččččččččččččččččččččč…“ "
                "je příliš dlouhý: jeho soubor by měl 256 bajtů a systém souborů jich unese nejvýš 255\n"},
        Refusal{"a_folder_without_slovnik", {"-C", "slovnik", "import", "w.csv", "--header"}, "w.csv", "A,B\r\nx,y\r\n",
                1, "vokabo-convert: ve složce slovnik není složka slovnik se slovníky; složku, která ji obsahuje, určí "
                   "volba -C SLOŽKA\n"},
        Refusal{"a_folder_without_its_catalogue", {"-C", "elsewhere", "export", "d", "o.csv"}, "elsewhere/slovnik/x", "",
                1, "vokabo-convert: ve složce elsewhere chybí seznam slovníků slovnik/seznam.slv (prázdný soubor je "
                   "prázdný seznam)\n"},
        Refusal{"an_unknown_separator", {"import", "w.csv", "--separator", "|"}, "", "", 2,
                "vokabo-convert: --separator čeká , (čárka), ; (středník) nebo tab (tabulátor), ne „|“\nNápovědu "
                "vypíše: vokabo-convert --help\n"},
        Refusal{"a_separator_for_kvtml", {"import", "w.kvtml", "--separator", ";"}, "w.kvtml", "<kvtml/>", 2,
                "vokabo-convert: w.kvtml: soubor KVTML udává své kódování sám a oddělovač nemá; volby --separator a "
                "--encoding platí pro CSV a text s tabulátory\nNápovědu vypíše: vokabo-convert --help\n"},
        Refusal{"an_unknown_encoding", {"import", "w.csv", "--encoding", "latin2"}, "", "", 2,
                "vokabo-convert: --encoding čeká utf-8, windows-1250 nebo utf-16, ne „latin2“\nNápovědu vypíše: "
                "vokabo-convert --help\n"},
        Refusal{"a_listed_name", {"import", "d.csv", "--header"}, "d.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: slovník „d“ už v seznamu je; jeho slova nahradí volba --replace\n"},
        Refusal{"the_catalogues_name", {"import", "w.csv", "SEZNAM", "--header"}, "w.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: název „SEZNAM“ je vyhrazen pro seznam slovníků (slovnik/seznam.slv); zvolte jiný název\n"},
        Refusal{"a_name_windows_1250_cant_hold", {"import", "w.csv", "año", "--header"}, "w.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: název slovníku „año“: Znak „ñ“ nelze uložit v kódování Windows-1250.\n"},
        Refusal{"a_name_with_a_control_character", {"import", "w.csv", "a\tb", "--header"}, "w.csv", "A,B\r\nx,y\r\n",
                1, "vokabo-convert: název slovníku „a?b“ obsahuje tabulátor, který v názvu být nemůže\n"},
        Refusal{"an_empty_language", {"import", "w.csv", "--header"}, "w.csv", "A,\r\nx,y\r\n", 1,
                "w.csv:1: název druhého jazyka je prázdný\n"},
        Refusal{"no_languages", {"import", "w.csv"}, "w.csv", "x,y\r\n", 1,
                "w.csv: soubor neuvádí názvy jazyků: vezměte je z prvního řádku volbou --header, nebo je zadejte "
                "volbou --languages PRVNÍ DRUHÝ\n"},
        Refusal{"replacing_an_unlisted_name", {"import", "w.csv", "--header", "--replace"}, "w.csv", "A,B\r\nx,y\r\n", 1,
                "vokabo-convert: slovník „w“ v seznamu není; bez --replace se vytvoří\n"},
        Refusal{"a_missing_file", {"import", "none.csv", "--header"}, "", "", 1,
                "none.csv: soubor nelze otevřít: soubor nebo složka neexistuje\n"},
        Refusal{"an_existing_output_file", {"export", "d", "out.kvtml"}, "out.kvtml", "mine", 1,
                "out.kvtml: soubor už existuje; přepíše ho volba --force\n"},
        Refusal{"exporting_an_unlisted_name", {"export", "e", "out.csv"}, "", "", 1,
                "vokabo-convert: slovník „e“ v seznamu není\n"},
        Refusal{"an_unknown_extension", {"export", "d", "out.xls"}, "", "", 2,
                "vokabo-convert: out.xls: formát souboru nelze poznat podle přípony; zadejte --format csv, tsv nebo "
                "kvtml\nNápovědu vypíše: vokabo-convert --help\n"},
        Refusal{"an_unknown_option", {"import", "w.csv", "--headers"}, "", "", 2,
                "vokabo-convert: neznámá volba --headers\nNápovědu vypíše: vokabo-convert --help\n"},
        Refusal{"an_option_of_the_other_command", {"export", "d", "o.csv", "--replace"}, "", "", 2,
                "vokabo-convert: volba --replace k příkazu export nepatří\nNápovědu vypíše: vokabo-convert --help\n"},
        Refusal{"one_column", {"import", "w.csv", "--columns", "2"}, "", "", 2,
                "vokabo-convert: --columns čeká dvě čísla sloupců oddělená čárkou, například 2,1\nNápovědu vypíše: "
                "vokabo-convert --help\n"},
        Refusal{"no_command", {}, "", "", 2, "vokabo-convert: chybí příkaz import nebo export\nNápovědu vypíše: "
                // clang-format on
                "vokabo-convert --help\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The separator and the encoding given, and both said in the summary.
TEST(Import, WithTheSeparatorAndTheEncodingGiven) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  // Both separators split every row into two columns, and unless told otherwise the reader prefers
  // the comma. Only the option makes the first word "d,e" rather than "d".
  WriteBytes("a.csv", "a,b;c\r\nd,e;f\r\n");
  Ran ran = Convert({"import", "a.csv", "--header", "--separator", ";"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Slovník „a“ vytvořen ze souboru a.csv: 1 dvojice slov, CSV v kódování UTF-8, oddělovač: středník.\n");
  EXPECT_EQ(ReadBytes("slovnik/a.slv"), "a,b\r\nd,e\r\n---\r\nc\r\nf\r\n---\r\n");

  // The first row holds a valid UTF-8 sequence; the second has two bytes that are not UTF-8, \xE8
  // before a plain letter and \xFF. Hence the count of 2 in the summary. The case
  // a_partly_utf8_file refuses such a mixture when no encoding is given.
  WriteBytes("m.tsv", "ko\xC4\x8Dka\tx\nko\xE8ka\t\xFF\n");
  ran = Convert({"import", "m.tsv", "--languages", "A", "B", "--encoding", "utf-8"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Slovník „m“ vytvořen ze souboru m.tsv: 2 dvojice slov, text s tabulátory v kódování UTF-8, oddělovač: "
            "tabulátor; bajty, které do UTF-8 nepatří, nahrazeny znakem U+FFFD: 2.\n");
  // Windows-1250 has no U+FFFD, so the dictionary is written as UTF-8 with its mark.
  EXPECT_EQ(ReadBytes("slovnik/m.slv"),
            "\xEF\xBB\xBF\x41\r\nko\xC4\x8Dka\r\nko\xEF\xBF\xBDka\r\n---\r\nB\r\nx\r\n\xEF\xBF\xBD\r\n---\r\n");
  // The run before has listed m, so importing the same name again needs --replace.
  ran = Convert({"import", "m.tsv", "--languages", "A", "B", "--encoding", "windows-1250", "--replace"});
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_NE(ran.out.find("v kódování Windows-1250"), std::string::npos) << ran.out;
  // "koÄŤka", "kočka", "˙": all of them Windows-1250's, and so written.
  EXPECT_EQ(ReadBytes("slovnik/m.slv"), "A\r\nko\xC4\x8Dka\r\nko\xE8ka\r\n---\r\nB\r\nx\r\n\xFF\r\n---\r\n");
}

// A word that begins with U+FEFF keeps it through an export and an import.
TEST(Import, AZeroWidthNoBreakSpaceAtAWordsStartIsKept) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("d", {"\uFEFF"
                                          "A",
                                          {"\uFEFFx", "y"},
                                          "B",
                                          {"z", "\uFEFF"}}),
            store::Creation::Created);
  // The tab text is the delicate one: it has no header row, so the first word opens the file, and
  // an unquoted U+FEFF there would be taken for the file's mark.
  for (const char* file : {"d.csv", "d.tsv", "d.kvtml"}) {
    ASSERT_EQ(Convert({"export", "d", file}).code, 0) << file;
    const bool csv = std::string(file).ends_with(".csv");
    // The pointer moved by one skips the d, so d.csv gives the name "e.csv" and the dictionary
    // file slovnik/e.csv.slv. Each format thus imports under a name not yet listed.
    std::vector<std::string> arguments{"import", file, std::string("e") + (file + 1), "--replace"};
    arguments.resize(3);
    if (csv) arguments.push_back("--header");
    // Tab text doesn't carry the languages, so the first is given with its U+FEFF, or the
    // dictionary files would differ.
    if (std::string(file).ends_with(".tsv"))
      arguments.insert(arguments.end(), {"--languages",
                                         "\uFEFF"
                                         "A",
                                         "B"});
    const Ran ran = Convert(arguments);
    ASSERT_EQ(ran.code, 0) << file << ": " << ran.err;
    EXPECT_EQ(ReadBytes("slovnik/" + arguments[2] + ".slv"), ReadBytes("slovnik/d.slv")) << file;
  }
}

// Only a regular file is read: a FIFO is refused without waiting for a writer, a device
// without reading it, and a file larger than any word list without reading it.
TEST(Import, OnlyARegularFileOfAWordListsSize) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  // Opening a FIFO for reading normally waits for a writer. There is none here, so a program that
  // simply opened it would never return.
  ASSERT_EQ(::mkfifo("fifo.csv", 0644), 0);
  fs::create_directory("folder.csv");
  {
    const int fd = ::open("big.csv", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // One byte over the limit: 2,147,483,649. The shift is done in off_t because 2 << 30 doesn't
    // fit a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, (off_t(2) << 30) + 1), 0) << "a sparse file: no block of it is written";
    ::close(fd);
  }
  // Only the dictionaries' folder is compared: a snapshot of the current one would read all of
  // big.csv into memory.
  const auto before = FolderBytes("slovnik");
  for (const auto& [file, message] : std::vector<std::pair<std::string, std::string>>{
           {"fifo.csv", "fifo.csv: soubor nelze číst: je to roura (FIFO), ne obyčejný soubor\n"},
           {"/dev/zero", "/dev/zero: soubor nelze číst: je to zařízení, ne obyčejný soubor\n"},
           {"folder.csv", "folder.csv: soubor nelze číst: je to složka\n"},
           {"big.csv", "big.csv: soubor je větší než 2 GiB, a tak velký seznam slov nebývá\n"}}) {
    // The format is named because /dev/zero has no extension to tell it, and the refusal would
    // then be about the format instead.
    const Ran ran = Convert({"import", file, "x", "--header", "--format", "csv"});
    EXPECT_EQ(ran.code, 1) << file;
    EXPECT_EQ(ran.err, message);
  }
  EXPECT_EQ(FolderBytes("slovnik"), before);
}

// A name whose file a listed name already has (a second link here; another spelling
// where letter case is ignored): both ways name the listed one, and no advice leads
// back to the other.
TEST(Import, ANameWhoseFileAnotherListedNameHas) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("Pes", {"A", {"x"}, "B", {"y"}}), store::Creation::Created);
  // Makes both spellings lead to one file, as they do where letter case is ignored, while the
  // catalogue still lists only "Pes".
  fs::create_hard_link("slovnik/Pes.slv", "slovnik/pes.slv");
  WriteBytes("w.csv", "A,B\r\nnew,nový\r\n");
  const auto before = FolderBytes(".");
  const std::string refusal =
      "vokabo-convert: slovník „pes“ by měl soubor slovnik/pes.slv, který už patří slovníku „Pes“ ze seznamu; jeho "
      "slova nahradí --replace s názvem „Pes“, jinak zvolte jiný název\n";
  // The usual answers would send the user in a circle: without --replace, to add it; with it, that
  // the name isn't listed and would be created without it. So both runs must give the same
  // message, which names "Pes".
  for (const bool replace : {false, true}) {
    std::vector<std::string> arguments{"import", "w.csv", "pes", "--header"};
    if (replace) arguments.push_back("--replace");
    const Ran ran = Convert(arguments);
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.err, refusal);
  }
  EXPECT_EQ(FolderBytes("."), before);
  // Following the message's advice has to work.
  ASSERT_EQ(Convert({"import", "w.csv", "Pes", "--header", "--replace"}).code, 0);
  EXPECT_EQ(ReadBytes("slovnik/Pes.slv"), "A\r\nnew\r\n---\r\nB\r\nnov\xFD\r\n---\r\n");
}

// An export first removes what killed exports left in the target's folder: only files
// of the temporary pattern, untouched for a while, whose lock is free. Its temporary
// name fits any file system, whatever the target's length.
TEST(Export, RemovesTheTemporaryFilesOfKilledExportsAndTakesALongName) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  ASSERT_EQ(store::CreateDictionary("d", {"A", {"x"}, "B", {"y"}}), store::Creation::Created);
  fs::create_directory("out");
  // Only the first of these may go. The second matches the pattern but will be locked, the third
  // has seven characters where the pattern has six, and the last is named in another way. All four
  // are aged, so age can't be what saves the last three.
  for (const char* name : {".vokabo-abc123.tmp", ".vokabo-Locked.tmp", ".vokabo-abc1234.tmp", ".d.csv.abc123"}) {
    WriteBytes(std::string("out/") + name, "left");
    testsupport::AgeFile(std::string("out/") + name);
  }
  // Has the right pattern and no lock, but isn't aged: its recent time alone must keep it.
  WriteBytes("out/.vokabo-fresh1.tmp", "being written");
  const int locked = ::open("out/.vokabo-Locked.tmp", O_RDONLY);
  // The lock belongs to this open descriptor, so it must stay open until the program has run;
  // closing it earlier would free the file for removal.
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);
  // 250 characters with the extension, which fits the usual limit of 255. A temporary name built
  // around it like .d.csv.abc123 above would add eight and reach 258.
  const std::string longName = std::string(246, 'x') + ".csv";
  const Ran ran = Convert({"export", "d", "out/" + longName});
  ::close(locked);
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ReadBytes("out/" + longName), "\xEF\xBB\xBF\x41,B\r\nx,y\r\n");
  EXPECT_EQ(testsupport::ListFolder("out"),
            ".d.csv.abc123 .vokabo-Locked.tmp .vokabo-abc1234.tmp .vokabo-fresh1.tmp " + longName);
}

// The README's quick start imports the sample word list (a Czech spreadsheet's CSV:
// semicolons, Windows-1250, a quoted field) as its line is written, from the folder
// holding the sources.
TEST(Import, TheQuickStartsWordListAsTheReadmeWritesIt) {
  testsupport::TempFolder dir;
  WriteBytes(store::kCatalogueFile, "");
  const std::string readme = ReadBytes(std::string(VOKABO_SOURCE_DIR) + "/README.md");
  const std::string command = "scripts/run convert ";
  const size_t at = readme.find(command);
  ASSERT_NE(at, std::string::npos);
  std::vector<std::string> arguments;
  // Takes the rest of the line after the command. The command is 20 characters long, so if it
  // starts at 100 and the line ends at 150, 30 characters are left.
  std::istringstream line(readme.substr(at + command.size(), readme.find('\n', at) - at - command.size()));
  // Splits at white space and stops at a lone #, where a shell comment begins. Quotes aren't
  // interpreted, so the line in the README must do without quoted arguments.
  for (std::string word; line >> word && word != "#";) arguments.push_back(word);
  // Has to be an ASSERT: the lines below use arguments[1] as the path of the file.
  ASSERT_EQ(arguments.size(), 3u);
  // Repeats the file's relative path here, so the arguments work exactly as they stand in the
  // README.
  fs::create_directories(fs::path(arguments[1]).parent_path());
  fs::copy_file(std::string(VOKABO_SOURCE_DIR) + "/" + arguments[1], arguments[1]);
  const Ran ran = Convert(arguments);
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Slovník „slovicka“ vytvořen ze souboru examples/slovicka.csv: 15 dvojic slov, CSV v kódování "
            "Windows-1250, oddělovač: středník.\n");
  const store::Dictionary d = store::ReadDictionary("slovicka");
  EXPECT_EQ(d.Language1, "Angličtina");
  EXPECT_EQ(d.Language2, "Čeština");
  // The eighth pair, counted from zero. Its semicolon is also the file's separator, so the word
  // comes out whole only if the quoted field is read as one.
  EXPECT_EQ(d.Words1[7], "to look up; to search");
  EXPECT_EQ(d.Words2[2], "kůň");
}

TEST(Command, HelpAndVersion) {
  // No catalogue is written here: both options have to answer without one.
  testsupport::TempFolder dir;
  const Ran help = Convert({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("Použití: vokabo-convert")) << help.out;
  EXPECT_EQ(help.err, "");
  const Ran version = Convert({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("vokabo-convert ") + VOKABO_VERSION + "\n");
}

}  // namespace
