/*
 * Checks how a word field's text becomes a list of words and how a list becomes text again. Both
 * tests go through SavedWords, so the splitting is judged by what the store reads back from a
 * written dictionary. A break ends a word rather than separating two.
 */
#include <gtest/gtest.h>

#include "editor/WordFields.h"
#include "store/Store.h"
#include "tests/support/TempFolder.h"

using editor::AppendWord;
using editor::WordFieldText;
using Words = std::vector<String>;

namespace {

// The words a field's text is saved as: written as the first list and read back.
Words SavedWords(const String& text) {
  testsupport::TempFolder dir;
  store::WriteDictionaryText("d", {"A", text, "B", ""});
  return store::ReadDictionary("d").Words1;
}

}  // namespace

TEST(WordFields, Reading) {
  struct Row {
    const char* name;
    String text;
    Words words;
  } rows[] = {
      {"empty field", "", {}},
      {"no final break", "pes\r\nkočka", {"pes", "kočka"}},
      {"one final break", "pes\r\nkočka\r\n", {"pes", "kočka"}},
      {"two final breaks end with one empty word", "pes\r\n\r\n", {"pes", ""}},
      {"an empty word in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"LF as typed", "a\nb\n", {"a", "b"}},
      {"CR LF and LF mixed", "a\r\nb\nc", {"a", "b", "c"}},
      {"only a break is one empty word", "\r\n", {""}},
      {"spaces are kept", " a \r\n", {" a "}},
  };
  for (const Row& r : rows) EXPECT_EQ(SavedWords(r.text), r.words) << r.name;
}

// A missing final break is supplied before the new word, so "a" plus "b" gives "a\r\nb\r\n", while
// an existing LF is left as typed.
TEST(WordFields, AppendingAndReadingBack) {
  struct Row {
    const char* name;
    String before;
    String word;
    String after;
  } rows[] = {
      // clang-format off
      {"into an empty field", "", "pes", "pes\r\n"},
      {"after a final break", "a\r\n", "b", "a\r\nb\r\n"},
      {"without a final break", "a", "b", "a\r\nb\r\n"},
      {"an empty word", "a\r\n", "", "a\r\n\r\n"},
      {"after an LF", "a\n", "b", "a\nb\r\n"},
      // clang-format on
  };
  for (const Row& r : rows) {
    String text = r.before;
    AppendWord(text, r.word);
    EXPECT_EQ(text, r.after) << r.name;
  }
  // No words and one empty word must stay distinct: "" reads back as none, a lone break as one.
  for (const Words& words : {Words{}, Words{""}, Words{"a", "", "b"}, Words{"x", ""}, Words{"", ""}})
    EXPECT_EQ(SavedWords(WordFieldText(words)), words);
}
