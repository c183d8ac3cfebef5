/*
 * Joins words into field text, ending each with CR LF.
 */
#include "editor/WordFields.h"

namespace editor {

void AppendWord(String& text, const String& word) {
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += word;
  text += "\r\n";
}

String WordFieldText(const std::vector<String>& words) {
  size_t size = 0;
  // Two bytes more per word for its CR LF: "a" and "bc" reserve 3 + 4 = 7.
  for (const String& w : words) size += w.size() + 2;
  String text;
  text.reserve(size);
  for (const String& w : words) AppendWord(text, w);
  return text;
}

}  // namespace editor
