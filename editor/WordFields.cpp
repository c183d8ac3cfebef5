#include "editor/WordFields.h"

#include <algorithm>

namespace editor {

std::vector<String> ReadWordField(const String& text) {
  std::vector<String> words;
  words.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == String::npos) break;
    size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
    words.emplace_back(text, start, end - start);
    start = lf + 1;
  }
  if (start < text.size()) words.emplace_back(text, start);
  return words;
}

void AppendWord(String& text, const String& word) {
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += word;
  text += "\r\n";
}

String WordFieldText(const std::vector<String>& words) {
  size_t size = 0;
  for (const String& w : words) size += w.size() + 2;
  String text;
  text.reserve(size);
  for (const String& w : words) AppendWord(text, w);
  return text;
}

}  // namespace editor
