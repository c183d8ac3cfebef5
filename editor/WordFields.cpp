#include "editor/WordFields.h"

#include <algorithm>

namespace editor {

std::vector<AnsiString> ReadWordField(const AnsiString& text) {
  std::vector<AnsiString> words;
  words.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == AnsiString::npos) break;
    size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
    words.emplace_back(text, start, end - start);
    start = lf + 1;
  }
  if (start < text.size()) words.emplace_back(text, start);
  return words;
}

void AppendWord(AnsiString& text, const AnsiString& word) {
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += word;
  text += "\r\n";
}

AnsiString WordFieldText(const std::vector<AnsiString>& words) {
  size_t size = 0;
  for (const AnsiString& w : words) size += w.size() + 2;
  AnsiString text;
  text.reserve(size);
  for (const AnsiString& w : words) AppendWord(text, w);
  return text;
}

}  // namespace editor
