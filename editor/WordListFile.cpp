/*
 * Picks the format from the path, reads the list without insisting on language names, and moves
 * the result into a NewDictionary.
 */
#include "editor/WordListFile.h"

#include <filesystem>

#include "convert/WordLists.h"
#include "platform/rtl/Unicode.h"

namespace editor {

NewDictionary ReadWordListFile(const String& path) {
  const String file = std::filesystem::path(path).filename().string();
  const std::optional<convert::Format> format = convert::FormatOfFile(path);
  if (!format)
    throw convert::EFileFault(path, 0, "formát souboru nelze poznat podle přípony (.csv, .tsv, .txt nebo .kvtml)");
  convert::ReadOptions options;
  options.format = *format;
  options.header = *format == convert::Format::Csv;
  options.requireLanguages = false;
  convert::WordList list = convert::Read(convert::ReadFileBytes(path, path), path, options);
  const size_t dot = file.rfind('.');
  // Only the last extension is cut: "a.b.csv" gives "a.b". A name whose only dot comes first, such
  // as ".csv", is kept whole, since cutting it would leave nothing.
  return {rtl::Composed(dot == String::npos || dot == 0 ? file : file.substr(0, dot)),
          {std::move(list.language1), std::move(list.words1), std::move(list.language2), std::move(list.words2)}};
}

}  // namespace editor
