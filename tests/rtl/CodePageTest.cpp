#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/CodePage.h"

using namespace rtl;

TEST(CodePage, EveryByteMapsToADistinctCharacterAndBack) {
  String all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  QString unicode = AnsiToUnicode(all);
  ASSERT_EQ(unicode.size(), 256);
  std::set<char16_t> seen;
  for (QChar c : unicode) seen.insert(c.unicode());
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(UnicodeToAnsi(unicode), all);
  EXPECT_EQ(FirstUnencodable(unicode), -1);
}

TEST(CodePage, CzechLettersHaveTheirWindows1250Bytes) {
  struct Row {
    const char* utf8;
    const char* bytes;
  } rows[] = {
      {"č", "\xE8"}, {"ř", "\xF8"}, {"ž", "\x9E"}, {"Š", "\x8A"}, {"ů", "\xF9"},
      {"Ť", "\x8D"}, {"ď", "\xEF"}, {"€", "\x80"}, {"„", "\x84"}, {"“", "\x93"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8(r.utf8)), String(r.bytes)) << r.utf8;
    EXPECT_EQ(AnsiToUnicode(r.bytes), QString::fromUtf8(r.utf8)) << r.utf8;
  }
  EXPECT_EQ("Správně"_a, String("Spr\xE1vn\xEC"));
}

TEST(CodePage, UnassignedBytesSurviveARoundTrip) {
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    String one(1, static_cast<char>(b));
    EXPECT_EQ(AnsiToUnicode(one).at(0).unicode(), b);
    EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(one)), one);
  }
}

TEST(CodePage, CharactersOutsideTheCodePage) {
  QString text = QString::fromUtf8("pes Жук 😀");
  EXPECT_EQ(UnicodeToAnsi(text), "pes ??? ?");
  EXPECT_EQ(FirstUnencodable(text), 4);
  EXPECT_EQ(FirstUnencodableChar(text), QString::fromUtf8("Ж"));
  EXPECT_EQ(FirstUnencodableChar(QString::fromUtf8("a😀")), QString::fromUtf8("😀"));
  EXPECT_EQ(FirstUnencodableChar(QString::fromUtf8("žluťoučký")), QString());
}

TEST(CodePage, Utf8StraightToWindows1250WhenEveryCharacterFits) {
  struct Row {
    const char* name;
    std::string utf8;
    bool fits;
    String bytes;
  } rows[] = {
      {"ASCII with breaks and NUL", std::string("a\nb\r\n\0c", 8), true, String("a\nb\r\n\0c", 8)},
      {"Czech letters", "žluťoučký kůň", true, String("\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2")},
      {"three-byte characters of the code page", "„1 €“ – ™", true, String("\x84" "1 \x80\x93 \x96 \x99")},
      {"no-break space and caron", "a\u00A0\u02C7", true, String("a\xA0\xA1")},
      {"the empty text", "", true, ""},
      {"a letter the code page lacks", "pes Жук", false, ""},
      {"beyond 16 bits", "a😀", false, ""},
      {"a combining mark (decomposed letter)", "koc\u030Cka", false, ""},
      {"a cut-off sequence", "ab\xC5", false, ""},
      {"a stray continuation byte", "a\xBF" "b", false, ""},
      {"an overlong form of a slash", "a\xC0\xAF", false, ""},
      {"an overlong three-byte form of a letter of the code page", "a\xE0\x83\xA1", false, ""},
  };
  for (const Row& r : rows) {
    String out = "left over";
    EXPECT_EQ(Utf8ToAnsiIfEncodable(r.utf8.data(), r.utf8.size(), out), r.fits) << r.name;
    EXPECT_EQ(out, r.bytes) << r.name;
    if (r.fits) {
      EXPECT_EQ(out, UnicodeToAnsi(QString::fromUtf8(r.utf8.data(), static_cast<qsizetype>(r.utf8.size())))) << r.name;
    }
  }
}

TEST(CodePage, FoldingCRLFLeavesLoneBreaksAlone) {
  EXPECT_EQ(AnsiToUnicodeFoldingCRLF("a\r\nb\nc\rd\r\n\r\n\xE8"), QString::fromUtf8("a\nb\nc\rd\n\nč"));
  EXPECT_EQ(AnsiToUnicodeFoldingCRLF(""), QString());
  EXPECT_EQ(AnsiToUnicodeFoldingCRLF("\r"), QString("\r"));
}
