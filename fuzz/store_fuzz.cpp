// Fuzz target for the line reader and for reading the catalogue and a dictionary from
// arbitrary bytes, as Windows-1250 and as marked UTF-8. Besides finding crashes, leaks
// and hangs (the sanitizers and the fuzzer's own checks), it checks that what was read
// is well-formed UTF-8, survives a write and a second read unchanged and is written the
// same way twice, and that no line holds a byte that the reading rules take away.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/LineReader.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/LineWriter.h"
#include "store/Store.h"

namespace {

std::string workFolder;

void writeBytes(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

[[noreturn]] void failed(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

std::string readBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkDictionary(const std::string& bytes) {
  writeBytes("slovnik/d.slv", bytes);
  const store::Dictionary d = store::ReadDictionary("d");
  {
    // The trainer's record: one text with an offset per word, the same words.
    const store::DictionaryLines lines = store::ReadDictionaryLines("d");
    if (lines.Language1 != d.Language1 || lines.Language2 != d.Language2 || lines.Words1.ToVector() != d.Words1 ||
        lines.Words2.ToVector() != d.Words2)
      failed("the dictionary read as one text differs from the word lists");
  }
  for (const String* text : {&d.Language1, &d.Language2})
    if (!rtl::IsWellFormedUtf8(*text)) failed("a language name is not well-formed UTF-8");
  for (const auto* words : {&d.Words1, &d.Words2})
    for (const String& w : *words) {
      if (w == "---") failed("a word is the separator");
      if (!rtl::IsWellFormedUtf8(w)) failed("a word is not well-formed UTF-8");
    }
  store::WriteDictionary("d", d);
  const std::string written = readBytes("slovnik/d.slv");
  if (store::ReadDictionary("d") != d) failed("the dictionary changed in a write and a read");
  store::WriteDictionary("d", store::ReadDictionary("d"));
  if (readBytes("slovnik/d.slv") != written) failed("a written dictionary read and written again changed");
  store::WriteDictionaryLines("d", store::ReadDictionaryLines("d"));
  if (readBytes("slovnik/d.slv") != written) failed("a written dictionary read and written as one text changed");
}

void removeWorkFolder() {
  std::error_code ec;
  std::filesystem::remove_all(workFolder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The store works on "slovnik" in the working directory: a folder of the fuzzer's own,
  // in memory where there is a memory file system (every write syncs its file).
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string tmpl = (base / "vokabo-fuzz-XXXXXX").string();
  if (!::mkdtemp(tmpl.data()) || ::chdir(tmpl.c_str()) != 0 || ::mkdir("slovnik", 0755) != 0) std::abort();
  workFolder = tmpl;
  std::atexit(removeWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::vector<String> lines = rtl::SplitLines(rtl::DecodeFileText(bytes, rtl::Encodings::Windows1250));
  for (const String& line : lines) {
    if (line.find_first_of(std::string("\r\n\x1a", 3)) != String::npos) failed("a line holds CR, LF or 0x1A");
    if (!rtl::IsWellFormedUtf8(line)) failed("a line is not well-formed UTF-8");
  }

  // The catalogue reads as the same lines, and writing them gives them back.
  writeBytes(store::kCatalogueFile, bytes);
  const store::Catalogue names = store::ReadCatalogue();
  if (names != lines) failed("the catalogue reads other lines than the line reader");
  {
    rtl::LineWriter out(store::kCatalogueFile, rtl::LineWriter::Target::MustExist);
    for (const String& name : names) out.WriteLine(name);
    out.Commit();
  }
  if (store::ReadCatalogue() != names) failed("the catalogue changed in a write and a read");

  // A dictionary, in Windows-1250 and in UTF-8 after the byte order mark, survives a
  // write and a second read.
  checkDictionary(bytes);
  checkDictionary("\xEF\xBB\xBF" + bytes);
  return 0;
}
