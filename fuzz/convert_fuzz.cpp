// Fuzz target for the converter's readers of other programs' files, one binary per
// format (VOKABO_FUZZ_FORMAT: Csv, Tab or Kvtml). The last byte chooses the reading's
// options (the languages from a header row, line breaks joined or refused), the bytes
// before it are the file (so that real files seed it as they are). Besides finding
// crashes, leaks and hangs, it checks that a file read gives well-formed words without
// line breaks, in composed form, and that what was read survives a write in the same
// format and a second read unchanged, and is written the same way twice. A refusal of
// the file (EFileFault) is an answer, not a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/WordLists.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr convert::Format kFormat = convert::Format::VOKABO_FUZZ_FORMAT;

[[noreturn]] void failed(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

void checkText(const std::string& text, bool line) {
  if (!rtl::IsWellFormedUtf8(text)) failed("a word or language is not well-formed UTF-8");
  if (text.find_first_of("\r\n") != std::string::npos) failed("a word or language holds a line break");
  if (line && rtl::Composed(text) != text) failed("a word or language is not in composed form");
}

bool sameLists(const convert::WordList& a, const convert::WordList& b, bool languages) {
  return a.words1 == b.words1 && a.words2 == b.words2 &&
         (!languages || (a.language1 == b.language1 && a.language2 == b.language2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[size - 1];
  const std::string bytes(reinterpret_cast<const char*>(data), size - 1);
  convert::ReadOptions options;
  options.format = kFormat;
  options.header = (flags & 1) != 0;
  options.join = (flags & 2) != 0;
  options.requireLanguages = false;
  convert::WordList first;
  try {
    first = convert::Read(bytes, "in", options);
  } catch (const convert::EFileFault&) {
    return 0;
  }
  if (first.words1.size() != first.words2.size() || first.lines.size() != first.words1.size())
    failed("the lists and their lines differ in length");
  for (const auto* words : {&first.words1, &first.words2})
    for (const std::string& w : *words) checkText(w, true);
  checkText(first.language1, true);
  checkText(first.language2, true);

  std::string written;
  try {
    written = convert::Write({first.language1, first.words1, first.language2, first.words2}, kFormat, "t");
  } catch (const rtl::Exception&) {
    // A character the format can't hold (KVTML: a control character, U+FFFE, U+FFFF),
    // refused with the word named.
    if (kFormat != convert::Format::Kvtml) failed("a text format refused a word");
    return 0;
  }
  // Read back as written: CSV names the languages in its first row, tab text not at all.
  convert::ReadOptions again;
  again.format = kFormat;
  again.header = kFormat == convert::Format::Csv;
  again.requireLanguages = false;
  convert::WordList second;
  try {
    second = convert::Read(written, "out", again);
  } catch (const convert::EFileFault& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    failed("a written file is refused");
  }
  if (!sameLists(first, second, kFormat != convert::Format::Tab)) failed("the lists changed in a write and a read");
  if (convert::Write({second.language1, second.words1, second.language2, second.words2}, kFormat, "t") != written)
    failed("a written file read and written again changed");
  return 0;
}
