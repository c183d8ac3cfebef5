// The store's fast counts against plain ones: characters counted 16 bytes at a time,
// and the unchanged lines of an edited list found in the file's bytes by counting LFs in
// byte lanes and 64-byte masks, against writing every word again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "store/Store.h"
#include "tests/support/RandomTexts.h"
#include "tests/support/TempFolder.h"

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Every length up to 300 and lengths past the sums of the byte lanes (255 blocks of 16),
// of UTF-8 of every kind: the characters are the bytes that are no continuation byte.
TEST(StoreFastPaths, CharactersAreCountedAsThePlainCountCountsThem) {
  testsupport::TextMaker make(27);
  for (size_t size = 0; size <= 4200; size += size < 300 ? 1 : 97) {
    const std::string text = make.FromPieces(testsupport::Utf8Pieces(), size);
    size_t plain = 0;
    for (const char c : text) plain += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    ASSERT_EQ(store::CharacterCount(text), plain) << size;
  }
}

// Lists of thousands of words, so that the lines before and after an edit are counted
// in byte lanes and in masks of 64 bytes, with a word ended by LF alone or holding a lone
// CR at places around a block's edge: the edit written from the file's kept bytes is the
// very file the words written again make.
TEST(StoreFastPaths, AnEditWrittenFromTheKeptBytesIsTheFileOfTheWordsWrittenAgain) {
  TempFolder dir;
  std::mt19937 random(27);
  const char* words[] = {"a", "kolo", "\xC4\x8D\xC3\xA1p", "", "\xC5\x99\xC3\xADt", "slovo"};
  for (int round = 0; round < 24; ++round) {
    std::string file = "A\r\n";
    const size_t count = 5000 + random() % 6000;
    for (size_t i = 0; i < count; ++i) file += std::string(words[random() % 6]) + "\r\n";
    file += "---\r\nB\r\n";
    for (size_t i = 0; i < count; ++i) file += std::string(words[random() % 6]) + "\r\n";
    file += "---\r\n";
    // One odd break near a block's edge in every other round (Windows-1250 bytes: the
    // file is read in that code page).
    if (round % 2) {
      const size_t at = (4080 + 64 * (random() % 200) + round % 4) % (file.size() - 10);
      const size_t lf = file.find("\r\n", at);
      if (round % 4 == 1)
        file.erase(lf, 1);  // an LF alone
      else
        file.insert(lf - 1, "\r");  // a lone CR in the word
    }
    for (char& c : file)
      if (static_cast<unsigned char>(c) >= 0x80) c = '\xE8';  // one byte each, as Windows-1250 has it
    WriteBytes("slovnik/d.slv", file);
    store::DictionaryFileBytes kept;
    const store::DictionaryText read = store::ReadDictionaryText("d", kept);
    // The first and last lines of each list kept, a line changed between them.
    const auto edit = [&](const String& words) {
      std::vector<size_t> ends;
      for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == '\n') ends.push_back(i + 1);
      const size_t head = ends[random() % (ends.size() / 2)];
      const size_t tail = ends[ends.size() / 2 + random() % (ends.size() / 2)];
      const std::string_view all(words);
      return store::WordListEdit{all.substr(0, head), "zm\xC4\x9Bna\n" + String(all.substr(head, tail - head)),
                                 all.substr(tail)};
    };
    const store::DictionaryEdit d{read.Language1, edit(read.Words1), read.Language2, edit(read.Words2)};
    store::WriteDictionaryEdit("d", d, &kept);
    const std::string fromKept = ReadBytes("slovnik/d.slv");
    const auto joined = [](const store::WordListEdit& w) { return String(w.Head) + w.Middle + String(w.Tail); };
    store::WriteDictionaryText("d", {d.Language1, joined(d.Words1), d.Language2, joined(d.Words2)});
    ASSERT_EQ(fromKept, ReadBytes("slovnik/d.slv")) << "round " << round;
  }
}
