#include "convert/Command.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>

#include "convert/WordLists.h"
#include "store/Storable.h"
#include "platform/rtl/Unicode.h"
#include "store/Store.h"

#ifndef VOKABO_VERSION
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
    "  --join                  zalomení řádku uvnitř pole nahradí mezerou\n"
    "  --replace               nahradí slova slovníku, který už v seznamu je\n"
    "  --force                 přepíše existující soubor\n"
    "  --help                  vypíše tuto nápovědu\n"
    "  --version               vypíše verzi programu\n"
    "\n"
    "Návratový kód: 0 hotovo, 1 odmítnuto nebo chyba, 2 chybné použití.\n";

struct Usage {
  String message;
};

struct Options {
  std::optional<String> directory;
  std::optional<Format> format;
  std::vector<int> columns;
  bool header = false, join = false, replace = false, force = false;
  std::optional<std::array<String, 2>> languages;
  std::vector<String> operands;  // the command first
  std::vector<String> importOnly, exportOnly;
};

std::vector<int> parseColumns(const String& text) {
  std::vector<int> columns;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        std::string_view(text).substr(start, comma == String::npos ? String::npos : comma - start);
    int column = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), column);
    if (ec != std::errc() || ptr != part.data() + part.size() || column < 1 || part.empty())
      throw Usage{"--columns čeká dvě čísla sloupců oddělená čárkou, například 2,1"};
    columns.push_back(column);
    if (comma == String::npos) break;
    start = comma + 1;
  }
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

String pairs(size_t n) {
  const char* word = n == 1 || (n >= 2 && n <= 4) ? " dvojice slov" : " dvojic slov";
  return std::to_string(n) + word;
}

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
// never replaced, even one made meanwhile.
// `write` makes the bytes and hands them to the function it is given, piece by piece.
void writeFileAtomically(const String& path, const String& shown, const std::function<void(const PutBytes&)>& write,
                         bool replace) {
  const std::filesystem::path target(path);
  const String temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(errno)};
  bool open = true;
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(name.data());
    open = false;
    throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(error)};
  };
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
      ::unlink(name.data());
    }
    throw;
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(name.data());
    throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(error)};
  }
  int result = 0;
  if (replace) {
    result = ::rename(name.data(), path.c_str());
  } else {
    result = ::renameat2(AT_FDCWD, name.data(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without that rename: a hard link fails the same way on a name
      // that exists.
      result = ::link(name.data(), path.c_str());
      if (result == 0) ::unlink(name.data());
    }
  }
  if (result != 0) {
    const int error = errno;
    ::unlink(name.data());
    if (error == EEXIST) throw Refusal{shown + ": soubor už existuje; přepíše ho volba --force"};
    throw Refusal{shown + ": soubor nelze zapsat: " + SystemErrorText(error)};
  }
}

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
  ReadOptions options;
  options.format = *format;
  options.columns = o.columns;
  options.header = o.header;
  options.languages = o.languages;
  options.join = o.join;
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
  WordTexts list = ReadTexts(ReadFileBytes(path, shown), shown, options, check);

  String name;
  if (o.operands.size() == 3) {
    name = rtl::Composed(o.operands[2]);
  } else {
    const String file = fileName(path);
    const size_t dot = file.rfind('.');
    name = rtl::Composed(dot == String::npos || dot == 0 ? file : file.substr(0, dot));
  }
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
  if (o.replace) {
    if (!listed(name))
      throw Refusal{String(kProgram) + ": slovník „" + name + "“ v seznamu není; bez --replace se vytvoří"};
    store::WriteDictionaryText(name, dictionary);
  } else {
    switch (store::CreateDictionaryText(name, dictionary)) {
      case store::Creation::NameReserved:
        throw Refusal{String(kProgram) + ": Název „seznam“ je vyhrazen pro seznam slovníků."};
      case store::Creation::NameListed:
        throw Refusal{String(kProgram) + ": Slovník s tímto názvem již existuje! Jeho slova nahradí volba --replace."};
      case store::Creation::Created: break;
    }
  }
  out << "Slovník „" << name << "“ " << (o.replace ? "nahrazen" : "vytvořen") << " ze souboru " << shown << ": "
      << pairs(count) << ", " << FormatName(*format) << " v kódování " << list.encoding << ".\n";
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
  const store::DictionaryText d = store::ReadDictionaryText(name);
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
    return import ? runImport(o, path, shown, out) : runExport(o, path, shown, out);
  } catch (const Usage& u) {
    err << kProgram << ": " << u.message << "\n"
        << "Nápovědu vypíše: " << kProgram << " --help\n";
    return 2;
  } catch (const Refusal& r) {
    err << r.message << "\n";
  } catch (const EFileFault& f) {
    err << f.Message() << "\n";
  } catch (const rtl::Exception& e) {
    err << kProgram << ": " << withFullStop(e.Message()) << "\n";
  } catch (const std::exception& e) {
    err << kProgram << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace convert
