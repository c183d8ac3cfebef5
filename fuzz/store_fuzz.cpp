// Fuzz target for the line reader and for reading the catalogue and a dictionary from
// arbitrary bytes. Besides finding crashes, leaks and hangs (the sanitizers and the
// fuzzer's own checks), it checks that what was read survives a write and a second
// read unchanged, and that no line holds a byte that the reading rules take away.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/LineReader.h"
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

  const std::vector<String> lines = rtl::SplitLines(bytes);
  for (const String& line : lines)
    if (line.find_first_of(std::string("\r\n\x1a", 3)) != String::npos) failed("a line holds CR, LF or 0x1A");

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

  // A dictionary survives a write and a second read.
  writeBytes("slovnik/d.slv", bytes);
  const store::Dictionary d = store::ReadDictionary("d");
  for (const auto* words : {&d.Words1, &d.Words2})
    for (const String& w : *words)
      if (w == "---") failed("a word is the separator");
  store::WriteDictionary("d", d);
  if (store::ReadDictionary("d") != d) failed("the dictionary changed in a write and a read");
  return 0;
}
