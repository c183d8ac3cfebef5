#include "convert/Command.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>

#include "convert/Detail.h"
#include "convert/WordLists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineWriter.h"
#include "store/Storable.h"
#include "platform/rtl/Unicode.h"
#include "store/Store.h"

#ifndef VOKABO_VERSION
// Used only when the build defines no VOKABO_VERSION of its own.
#define VOKABO_VERSION "3.0.0"
#endif

namespace convert {

namespace {

const char* const kProgram = "vokabo-convert";

const char* const kHelp =
    "Použití: vokabo-convert [-C SLOŽKA] import SOUBOR [NÁZEV] [volby]\n"
    "        vokabo-convert [-C SLOŽKA] export NÁZEV SOUBOR [--force] [--format FORMÁT]\n"
    "\n"
    "Převádí seznamy slov mezi slovníky programů Vokabo a soubory jiných programů.\n"
    "Pracuje se složkou slovnik v aktuální složce, s -C SLOŽKA se složkou SLOŽKA/slovnik.\n"
    "\n"
    "  import SOUBOR [NÁZEV]   vytvoří ze souboru slovník NÁZEV (bez něj se slovník\n"
    "                          jmenuje jako soubor bez přípony)\n"
    "  export NÁZEV SOUBOR     zapíše slovník NÁZEV do souboru\n"
    "\n"
    "Formáty (podle přípony souboru, nebo volbou --format):\n"
    "  csv                     hodnoty oddělené čárkou, středníkem nebo tabulátorem\n"
    "  tsv, txt                text oddělený tabulátory (i s hlavičkou #separator: apod.)\n"
    "  kvtml                   KVTML 2.0\n"
    "\n"
    "Volby:\n"
    "  -C SLOŽKA               pracuje se slovníky ve SLOŽKA/slovnik\n"
    "  --format FORMÁT         formát souboru: csv, tsv, txt nebo kvtml\n"
    "  --columns M,N           slova prvního jazyka ze sloupce M, druhého ze sloupce N\n"
    "                          (v KVTML překlady; počítá se od 1, bez volby 1,2)\n"
    "  --header                názvy jazyků jsou v prvním řádku souboru\n"
    "  --languages PRVNÍ DRUHÝ názvy obou jazyků\n"
    "  --separator ODDĚLOVAČ   oddělovač polí CSV nebo textu: , (čárka), ; (středník)\n"
    "                          nebo tab (tabulátor); bez volby se pozná ze souboru\n"
    "  --encoding KÓDOVÁNÍ     kódování CSV nebo textu: utf-8, windows-1250 nebo utf-16;\n"
    "                          bez volby se pozná ze souboru (v utf-8 se bajt, který\n"
    "                          do UTF-8 nepatří, čte jako znak U+FFFD)\n"
    "  --join                  zalomení řádku uvnitř pole nahradí mezerou\n"
    "  --replace               nahradí slova slovníku, který už v seznamu je\n"
    "  --force                 přepíše existující soubor\n"
    "  --help                  vypíše tuto nápovědu\n"
    "  --version               vypíše verzi programu\n"
    "\n"
    "Návratový kód: 0 hotovo, 1 odmítnuto nebo chyba, 2 chybné použití.\n";

// Thrown for a wrong command line; it ends in exit code 2, with the program's name put before the
// message and a pointer to --help after it.
struct Usage {
  String message;
};

struct Options {
  std::optional<String> directory;
  std::optional<Format> format;
  std::vector<int> columns;
  bool header = false, join = false, replace = false, force = false;
  std::optional<std::array<String, 2>> languages;
  std::optional<char> separator;
  TextEncoding encoding = TextEncoding::Guess;
  std::vector<String> operands;  // the command first
  // Names of the given options that belong to one command only. They are collected because an
  // option may stand before the command; RunCommand checks them once the command is known. The -C
  // and --format options go into neither list, as both commands take them.
  std::vector<String> importOnly, exportOnly;
};

// Splits at commas and reads each piece as a whole number. For "2,1" the first comma is at 1, so
// the piece is "2" and start becomes 2; the next search finds no comma, the piece is "1" and the
// loop ends with {2, 1}.
std::vector<int> parseColumns(const String& text) {
  std::vector<int> columns;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        std::string_view(text).substr(start, comma == String::npos ? String::npos : comma - start);
    int column = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), column);
    // A piece must be used up to its end, so "2x" and "1 " are refused, as are 0, a number too
    // large for int, and the empty piece that "2," leaves after its comma.
    if (ec != std::errc() || ptr != part.data() + part.size() || column < 1 || part.empty())
      throw Usage{"--columns čeká dvě čísla sloupců oddělená čárkou, například 2,1"};
    columns.push_back(column);
    if (comma == String::npos) break;
    start = comma + 1;
  }
  // The loop takes any count of numbers, so "1" and "1,2,3" are turned away only here.
  if (columns.size() != 2) throw Usage{"--columns čeká dvě čísla sloupců oddělená čárkou, například 2,1"};
  return columns;
}

Options parse(const std::vector<String>& arguments) {
  Options o;
  bool optionsEnd = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const String& a = arguments[i];
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      o.operands.push_back(a);
      continue;
    }
    String name = a, value;
    bool hasValue = false;
    if (const size_t eq = a.find('='); a.starts_with("--") && eq != String::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    } else if (a.starts_with("-C") && a.size() > 2) {
      name = "-C";
      value = a.substr(2);
      hasValue = true;
    }
    auto next = [&]() -> String {
      if (hasValue) return value;
      if (i + 1 >= arguments.size()) throw Usage{"volbě " + name + " chybí hodnota"};
      return arguments[++i];
    };
    if (name == "--") {
      optionsEnd = true;
    } else if (name == "-C") {
      o.directory = next();
    } else if (name == "--format") {
      const String f = next();
      o.format = FormatNamed(f);
      if (!o.format) throw Usage{"neznámý formát „" + f + "“ (známé jsou csv, tsv, txt a kvtml)"};
    } else if (name == "--columns") {
      o.columns = parseColumns(next());
      o.importOnly.push_back(name);
    } else if (name == "--languages") {
      if (hasValue || i + 2 >= arguments.size()) throw Usage{"--languages čeká dva názvy jazyků"};
      o.languages = std::array<String, 2>{rtl::Composed(arguments[i + 1]), rtl::Composed(arguments[i + 2])};
      i += 2;
      o.importOnly.push_back(name);
    } else if (name == "--separator") {
      const String v = next();
      if (v == "," || v == ";")
        o.separator = v[0];
      else if (v == "tab" || v == "\t")
        o.separator = '\t';
      else
        throw Usage{"--separator čeká , (čárka), ; (středník) nebo tab (tabulátor), ne „" + v + "“"};
      o.importOnly.push_back(name);
    } else if (name == "--encoding") {
      const String v = detail::AsciiLower(next());
      if (v == "utf-8" || v == "utf8")
        o.encoding = TextEncoding::Utf8;
      else if (v == "windows-1250" || v == "cp1250")
        o.encoding = TextEncoding::Windows1250;
      else if (v == "utf-16" || v == "utf16")
        o.encoding = TextEncoding::Utf16;
      else
        throw Usage{"--encoding čeká utf-8, windows-1250 nebo utf-16, ne „" + v + "“"};
      o.importOnly.push_back(name);
    } else if (name == "--header" || name == "--join" || name == "--replace") {
      if (hasValue) throw Usage{"volba " + name + " nemá hodnotu"};
      (name == "--header" ? o.header : name == "--join" ? o.join : o.replace) = true;
      o.importOnly.push_back(name);
    } else if (name == "--force") {
      if (hasValue) throw Usage{"volba --force nemá hodnotu"};
      o.force = true;
      o.exportOnly.push_back(name);
    } else {
      throw Usage{"neznámá volba " + name};
    }
  }
  return o;
}

// Czech count forms: 1 to 4 take "dvojice", 0 and 5 upwards take "dvojic", so 3 gives "3 dvojice
// slov" and 22 gives "22 dvojic slov".
String pairs(size_t n) {
  const char* word = n == 1 || (n >= 2 && n <= 4) ? " dvojice slov" : " dvojic slov";
  return std::to_string(n) + word;
}

// Adds a full stop after a last byte above '.' in ASCII, which takes in letters, digits and the
// bytes of UTF-8 characters such as "“". A message ending in '.' or '!' stays as it is.
String withFullStop(const String& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

// A fault that is no one file's line: "vokabo-convert: message".
struct Refusal {
  String message;
};

// Writes the bytes to a hidden temporary file beside the target, synced, and renames it
// into place: a reader never sees half a file. Without `replace` an existing file is
// never replaced, even one made meanwhile. The temporary file is named and locked as the
// store's writers do theirs (".vokabo-XXXXXX.tmp", within any file system's name limit,
// whatever the target's name), so one that a killed export left behind is removed as
// theirs are, by the next export to that folder.
// `write` makes the bytes and hands them to the function it is given, piece by piece.
void writeFileAtomically(const String& path, const String& shown, const std::function<void(const PutBytes&)>& write,
                         bool replace) {
  const std::filesystem::path target(path);
  const String folder = target.parent_path().empty() ? String(".") : target.parent_path().string();
  rtl::RemoveAbandonedTemporaries(folder);
  String temporary = rtl::TemporaryTemplate(folder);
  const int fd = ::mkostemps(temporary.data(), rtl::kTemporarySuffixLength, O_CLOEXEC);
  if (fd < 0) throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(errno)};
  const char* const name = temporary.c_str();
  bool open = true;
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(name);
    open = false;
    throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(error)};
  };
  // Locked while it is written: a cleanup takes only files whose lock is free.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) fail(errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) fail(errno);
  // The bytes are made while they are written: whatever stops their making (a word the
  // format can't hold, no memory) takes the temporary file away too.
  try {
    write([&](std::string_view bytes) {
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) fail(errno);
        done += size_t(put);
      }
    });
  } catch (...) {
    if (open) {
      ::close(fd);
      ::unlink(name);
    }
    throw;
  }
  if (::fsync(fd) != 0) fail(errno);
  int result = 0;
  if (replace) {
    result = ::rename(name, path.c_str());
  } else {
    result = ::renameat2(AT_FDCWD, name, AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without that rename: a hard link fails the same way on a name
      // that exists.
      result = ::link(name, path.c_str());
      if (result == 0) ::unlink(name);
    }
  }
  const int renameError = errno;
  // Closed (and its lock let go) only once it is in place or gone.
  if (result != 0) ::unlink(name);
  const int closed = ::close(fd);
  const int closeError = errno;
  if (result != 0) {
    if (renameError == EEXIST) throw Refusal{shown + ": soubor už existuje; přepíše ho volba --force"};
    throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(renameError)};
  }
  if (closed != 0) throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(closeError)};
}

// The store's I/O error, as the cause of a refusal in Czech.
String storeErrorText(const rtl::EInOutError& e) {
  switch (e.ErrorCode()) {
    case rtl::io::kFileNotFound: return "soubor neexistuje";
    case rtl::io::kPathNotFound: return "složka neexistuje nebo název souboru není platný";
    case rtl::io::kTooManyOpenFiles: return "otevřeno příliš mnoho souborů";
    case rtl::io::kAccessDenied: return "přístup odepřen (nebo to není obyčejný soubor)";
    case rtl::io::kWriteProtect: return "disk je chráněn proti zápisu";
    case rtl::io::kSharingViolation: return "soubor právě zapisuje jiný program; zkuste to znovu";
    case rtl::io::kDiskFull: return "na disku není místo";
    case rtl::io::kNameTooLong: return "název souboru je delší, než systém souborů unese";
    default: return "chyba vstupu a výstupu " + std::to_string(e.ErrorCode());
  }
}

// The folder "slovnik" and its catalogue, before anything is read or written there.
void requireDictionaryFolder(const std::optional<String>& directory) {
  struct stat st {};
  const String where = directory ? "ve složce " + *directory : String("v aktuální složce");
  if (::stat("slovnik", &st) != 0 || !S_ISDIR(st.st_mode))
    throw Refusal{String(kProgram) + ": " + where +
                  " není složka slovnik se slovníky; složku, která ji obsahuje, určí volba -C SLOŽKA"};
  if (::stat(store::kCatalogueFile, &st) != 0)
    throw Refusal{String(kProgram) + ": " + where + " chybí seznam slovníků slovnik/seznam.slv (prázdný soubor " +
                  "je prázdný seznam)"};
}

String shortened(const String& name) {
  String shown;
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if ((c & 0xC0) != 0x80 && ++characters > 40) return shown + "…";
    shown += c < 0x20 ? '?' : name[i];
  }
  return shown;
}

// Why no dictionary file can have the name, or empty where one can.
String nameFault(const String& name) {
  const String quoted = "název slovníku „" + shortened(name) + "“ ";
  if (name.empty()) return "název slovníku je prázdný";
  if (name.find('/') != String::npos)
    return quoted +
           "obsahuje lomítko „/“, které v názvu souboru být nemůže (slovník leží vždy přímo ve složce "
           "slovnik)";
  if (name.find('\\') != String::npos) return quoted + "obsahuje zpětné lomítko „\\“, které v názvu být nemůže";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x20) continue;
    const String what = c == '\t'                ? String("tabulátor")
                        : c == '\r' || c == '\n' ? String("konec řádku")
                                                 : "řídicí znak " + std::to_string(int(c));
    return quoted + "obsahuje " + what + ", který v názvu být nemůže";
  }
  const size_t characters = store::CharacterCount(name);
  if (characters > 247)
    return quoted + "je příliš dlouhý: má " + std::to_string(characters) + " znaků a smí mít nejvýš 247";
  if (name.size() + 4 > 255)
    return quoted + "je příliš dlouhý: jeho soubor by měl " + std::to_string(name.size() + 4) +
           " bajtů a systém souborů jich unese nejvýš 255";
  return {};
}

// A listed name, other than `name`, whose file is the one `name` would have (another
// spelling on a file system that ignores letter case, or a second link).
std::optional<String> listedNameOfTheFile(const String& name, const store::Catalogue& catalogue) {
  const String path = store::DictionaryPath(name);
  for (const String& other : catalogue) {
    if (other == name) continue;
    try {
      if (rtl::SameFile(path, store::DictionaryPath(other))) return other;
    } catch (const rtl::Exception&) {
    }
  }
  return std::nullopt;
}

String sharedFileRefusal(const String& name, const String& other) {
  return String(kProgram) + ": slovník „" + name + "“ by měl soubor " + store::DictionaryPath(name) +
         ", který už patří slovníku „" + other + "“ ze seznamu; jeho slova nahradí --replace s názvem „" + other +
         "“, jinak zvolte jiný název";
}

// Reads the catalogue anew at each call and compares names exactly, so the caller passes the
// composed form.
bool listed(const String& name) {
  const store::Catalogue catalogue = store::ReadCatalogue();
  return std::find(catalogue.begin(), catalogue.end(), name) != catalogue.end();
}

// RequireStorable's refusal, named by where the text stands.
void requireStorable(const String& text, store::Field field, const String& where) {
  try {
    store::RequireStorable(text, field);
  } catch (const rtl::Exception& e) {
    throw Refusal{where + withFullStop(e.Message())};
  }
}

String fileName(const String& path) { return std::filesystem::path(path).filename().string(); }

int runImport(const Options& o, const String& path, const String& shown, std::ostream& out) {
  if (o.operands.size() < 2 || o.operands.size() > 3) throw Usage{"import čeká SOUBOR a nanejvýš NÁZEV"};
  const std::optional<Format> format = o.format ? o.format : FormatOfFile(path);
  if (!format) throw Usage{shown + ": formát souboru nelze poznat podle přípony; zadejte --format csv, tsv nebo kvtml"};
  if (*format == Format::Kvtml && (o.separator || o.encoding != TextEncoding::Guess))
    throw Usage{shown +
                ": soubor KVTML udává své kódování sám a oddělovač nemá; volby --separator a --encoding "
                "platí pro CSV a text s tabulátory"};
  ReadOptions options;
  options.format = *format;
  options.columns = o.columns;
  options.header = o.header;
  options.languages = o.languages;
  options.join = o.join;
  options.separator = o.separator;
  options.encoding = o.encoding;
  // Each pair is checked as it is read; the first word the files can't keep is
  // reported after the languages, whose faults come first in the file.
  std::optional<Refusal> wordFault;
  const PairCheck check = [&](std::string_view word1, std::string_view word2, const PairLine& line) {
    if (wordFault) return;
    for (const std::string_view word : {word1, word2}) {
      try {
        store::RequireStorable(word, store::Field::Words);
      } catch (const rtl::Exception& e) {
        wordFault = Refusal{shown + ":" + std::to_string(line()) + ": " + withFullStop(e.Message())};
        return;
      }
    }
  };
  // The file's bytes are let go once read: the store's writing needs the room.
  WordTexts list;
  try {
    list = ReadTexts(ReadFileBytes(path, shown), shown, options, check);
  } catch (const EMixedEncoding& e) {
    throw Refusal{e.Message() + "; kódování určí volba --encoding utf-8, windows-1250 nebo utf-16"};
  }

  String name;
  if (o.operands.size() == 3) {
    name = rtl::Composed(o.operands[2]);
  } else {
    const String file = fileName(path);
    const size_t dot = file.rfind('.');
    name = rtl::Composed(dot == String::npos || dot == 0 ? file : file.substr(0, dot));
  }
  if (const String fault = nameFault(name); !fault.empty()) throw Refusal{String(kProgram) + ": " + fault};
  requireStorable(name, store::Field::Name, String(kProgram) + ": název slovníku „" + name + "“: ");
  const String languageWhere =
      list.languageLine > 0 ? shown + ":" + std::to_string(list.languageLine) + ": " : String(kProgram) + ": ";
  for (const String* language : {&list.language1, &list.language2}) {
    if (language->empty())
      throw Refusal{languageWhere + (language == &list.language1 ? "název prvního jazyka je prázdný"
                                                                 : "název druhého jazyka je prázdný")};
    requireStorable(*language, store::Field::Line, languageWhere);
  }
  if (wordFault) throw *wordFault;

  const size_t count = list.pairs;
  const store::DictionaryText dictionary{std::move(list.language1), std::move(list.words1), std::move(list.language2),
                                         std::move(list.words2)};
  const store::Catalogue catalogue = store::ReadCatalogue();
  const bool isListed = std::find(catalogue.begin(), catalogue.end(), name) != catalogue.end();
  try {
    if (o.replace) {
      if (!isListed) {
        if (const auto other = listedNameOfTheFile(name, catalogue)) throw Refusal{sharedFileRefusal(name, *other)};
        throw Refusal{String(kProgram) + ": slovník „" + name + "“ v seznamu není; bez --replace se vytvoří"};
      }
      store::WriteDictionaryText(name, dictionary);
    } else {
      switch (store::CreateDictionaryText(name, dictionary)) {
        case store::Creation::NameReserved:
          throw Refusal{String(kProgram) + ": název „" + name +
                        "“ je vyhrazen pro seznam slovníků (slovnik/seznam.slv); zvolte jiný název"};
        case store::Creation::NameListed:
          if (isListed)
            throw Refusal{String(kProgram) + ": slovník „" + name +
                          "“ už v seznamu je; jeho slova nahradí volba --replace"};
          if (const auto other = listedNameOfTheFile(name, store::ReadCatalogue()))
            throw Refusal{sharedFileRefusal(name, *other)};
          throw Refusal{String(kProgram) + ": slovník „" + name + "“ už v seznamu je"};
        case store::Creation::Created: break;
      }
    }
  } catch (const rtl::EInOutError& e) {
    throw Refusal{String(kProgram) + ": slovník „" + name + "“ nelze zapsat do souboru " + store::DictionaryPath(name) +
                  ": " + storeErrorText(e)};
  }
  out << "Slovník „" << name << "“ " << (o.replace ? "nahrazen" : "vytvořen") << " ze souboru " << shown << ": "
      << pairs(count) << ", " << FormatName(*format) << " v kódování " << list.encoding;
  if (list.separator) out << ", oddělovač: " << SeparatorName(list.separator);
  if (list.replaced) out << "; bajty, které do UTF-8 nepatří, nahrazeny znakem U+FFFD: " << list.replaced;
  out << ".\n";
  return 0;
}

int runExport(const Options& o, const String& path, const String& shown, std::ostream& out) {
  if (o.operands.size() != 3) throw Usage{"export čeká NÁZEV a SOUBOR"};
  const String name = rtl::Composed(o.operands[1]);
  const std::optional<Format> format = o.format ? o.format : FormatOfFile(path);
  if (!format) throw Usage{shown + ": formát souboru nelze poznat podle přípony; zadejte --format csv, tsv nebo kvtml"};
  struct stat st {};
  if (!o.force && ::lstat(path.c_str(), &st) == 0)
    throw Refusal{shown + ": soubor už existuje; přepíše ho volba --force"};
  if (!listed(name)) throw Refusal{String(kProgram) + ": slovník „" + name + "“ v seznamu není"};
  store::DictionaryText d;
  try {
    d = store::ReadDictionaryText(name);
  } catch (const rtl::EInOutError& e) {
    throw Refusal{String(kProgram) + ": slovník „" + name + "“ nelze přečíst ze souboru " +
                  store::DictionaryPath(name) + ": " + storeErrorText(e)};
  }
  size_t rows = 0;
  writeFileAtomically(
      path, shown,
      [&](const PutBytes& put) {
        rows = WriteTexts({d.Language1, d.Words1, d.Language2, d.Words2}, *format, name, put);
      },
      o.force);
  out << "Slovník „" << name << "“ zapsán do souboru " << shown << ": " << pairs(rows) << ", " << FormatName(*format)
      << " v kódování UTF-8.\n";
  return 0;
}

}  // namespace

int RunCommand(const std::vector<String>& arguments, std::ostream& out, std::ostream& err) {
  if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
    out << kHelp;
    return 0;
  }
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    out << kProgram << " " << VOKABO_VERSION << "\n";
    return 0;
  }
  try {
    Options o;
    try {
      o = parse(arguments);
      if (o.operands.empty()) throw Usage{"chybí příkaz import nebo export"};
      const String& command = o.operands[0];
      if (command != "import" && command != "export") throw Usage{"neznámý příkaz „" + command + "“"};
      const auto& other = command == "import" ? o.exportOnly : o.importOnly;
      if (!other.empty()) throw Usage{"volba " + other.front() + " k příkazu " + command + " nepatří"};
    } catch (const Usage& u) {
      err << kProgram << ": " << u.message << "\n"
          << "Nápovědu vypíše: " << kProgram << " --help\n";
      return 2;
    }
    const bool import = o.operands[0] == "import";
    const size_t fileAt = import ? 1 : 2;
    const String shown = fileAt < o.operands.size() ? o.operands[fileAt] : String();
    // The file is where it was named, before the work moves to the folder.
    const String path = shown.empty() ? shown : std::filesystem::absolute(shown).string();
    if (o.directory && ::chdir(o.directory->c_str()) != 0)
      throw Refusal{String(kProgram) + ": " + *o.directory + ": složku nelze otevřít: " + SystemErrorText(errno)};
    requireDictionaryFolder(o.directory);
    return import ? runImport(o, path, shown, out) : runExport(o, path, shown, out);
  } catch (const Usage& u) {
    err << kProgram << ": " << u.message << "\n"
        << "Nápovědu vypíše: " << kProgram << " --help\n";
    return 2;
  } catch (const Refusal& r) {
    err << r.message << "\n";
  } catch (const EFileFault& f) {
    err << f.Message() << "\n";
  } catch (const rtl::EInOutError& e) {
    err << kProgram << ": seznam slovníků slovnik/seznam.slv nelze přečíst: " << storeErrorText(e) << "\n";
  } catch (const rtl::Exception& e) {
    err << kProgram << ": " << withFullStop(e.Message()) << "\n";
  } catch (const std::exception& e) {
    err << kProgram << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace convert
