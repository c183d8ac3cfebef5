/*
 * Tests the conversions between Windows-1250 and UTF-8, the check and repair of UTF-8, and the
 * composing of letters with their marks. Many tests walk a table of rows and put several functions
 * to the same input, so that whether a text fits, where it first fails and which character stands
 * there must agree. Others build the expected value by a slower route, one byte at a time or with
 * the line breaks widened beforehand. The tests depend on no order among themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/Unicode.h"

using namespace rtl;

namespace {
String allBytes() {
  String all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  return all;
}
}  // namespace

TEST(CodePage, EveryByteMapsToADistinctCharacterAndBack) {
  const String all = allBytes();
  const String utf8 = Windows1250ToUtf8(all);
  EXPECT_TRUE(IsWellFormedUtf8(utf8));
  const QString unicode = ToQString(utf8);
  // One UTF-16 unit for each byte; with 256 different units in the set below, no two bytes can
  // share a character.
  ASSERT_EQ(unicode.size(), 256);
  std::set<char16_t> seen;
  for (QChar c : unicode) seen.insert(c.unicode());
  EXPECT_EQ(seen.size(), 256u);
  String back;
  ASSERT_TRUE(Utf8ToWindows1250(utf8, back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(FirstOutsideWindows1250(utf8), std::string_view::npos);
}

TEST(CodePage, CzechLettersHaveTheirWindows1250Bytes) {
  struct Row {
    const char* utf8;
    const char* bytes;
  } rows[] = {
      // clang-format off
      {"č", "\xE8"}, {"ř", "\xF8"}, {"ž", "\x9E"}, {"Š", "\x8A"}, {"ů", "\xF9"},
      {"Ť", "\x8D"}, {"ď", "\xEF"}, {"€", "\x80"}, {"„", "\x84"}, {"“", "\x93"},
      {"\u00A0", "\xA0"}, {"ˇ", "\xA1"}, {"™", "\x99"}, {"–", "\x96"},
      // clang-format on
  };
  for (const Row& r : rows) {
    String bytes;
    EXPECT_TRUE(Utf8ToWindows1250(r.utf8, bytes)) << r.utf8;
    EXPECT_EQ(bytes, String(r.bytes)) << r.utf8;
    EXPECT_EQ(Windows1250ToUtf8(r.bytes), String(r.utf8)) << r.utf8;
  }
  // The e after \xF8 is written \x65, since a hex escape takes in every hex digit that follows and
  // would swallow a plain e.
  EXPECT_EQ(Windows1250ToUtf8("Spr\xE1vn\xEC p\xF8\x65klad, a long ASCII run after it"),
            "Správně překlad, a long ASCII run after it");
}

TEST(CodePage, UnassignedBytesSurviveARoundTrip) {
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    const String one(1, static_cast<char>(b));
    const String utf8 = Windows1250ToUtf8(one);
    // An unassigned byte becomes the control character of the same number, 0x81 giving U+0081,
    // which is what lets it find its way back.
    EXPECT_EQ(ToQString(utf8).at(0).unicode(), b);
    String back;
    EXPECT_TRUE(Utf8ToWindows1250(utf8, back));
    EXPECT_EQ(back, one);
  }
}

TEST(CodePage, WhatTheCodePageCannotHold) {
  struct Row {
    const char* name;
    // A std::string with its length given, as a C string would end at the first NUL. The 8 bytes
    // of the first row are the seven characters written and the literal's closing NUL.
    std::string utf8;
    bool fits;
    String bytes;      // when it fits
    size_t first;      // the first character it cannot hold, in bytes
    // A whole character where the sequence is sound, such as the four bytes of the emoji, but a
    // single byte where it is broken. E0 83 A1 would decode to U+00E1, a letter the code page has,
    // yet it is refused as overlong and only E0 is reported.
    String character;  // that character
  } rows[] = {
      {"ASCII with breaks and NUL", std::string("a\nb\r\n\0c", 8), true, String("a\nb\r\n\0c", 8), String::npos, ""},
      {"Czech letters", "žluťoučký kůň", true, "\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2", String::npos, ""},
      {"the empty text", "", true, "", String::npos, ""},
      {"Cyrillic", "pes Жук", false, "", 4, "Ж"},
      {"Spanish", "año", false, "", 1, "ñ"},
      {"beyond 16 bits, whole", "a😀", false, "", 1, "😀"},
      {"a combining mark (decomposed letter)", "koc\u030Cka", false, "", 3, "\u030C"},
      {"a cut-off sequence", "ab\xC5", false, "", 2, "\xC5"},
      {"a stray continuation byte", "a\xBF\x62", false, "", 1, "\xBF"},
      {"an overlong form of a slash", "a\xC0\xAF", false, "", 1, "\xC0"},
      {"an overlong three-byte form of a letter of the code page", "a\xE0\x83\xA1", false, "", 1, "\xE0"},
  };
  for (const Row& r : rows) {
    // Old content must be replaced, and a text that does not fit must leave the output empty, not
    // half converted.
    String out = "left over";
    EXPECT_EQ(Utf8ToWindows1250(r.utf8, out), r.fits) << r.name;
    EXPECT_EQ(out, r.bytes) << r.name;
    EXPECT_EQ(FitsWindows1250(r.utf8), r.fits) << r.name;
    EXPECT_EQ(FirstOutsideWindows1250(r.utf8), r.first) << r.name;
    EXPECT_EQ(FirstCharOutsideWindows1250(r.utf8), r.character) << r.name;
  }
}

// Encoding with CR LF breaks is encoding after each LF was widened to CR LF (one with
// a CR before it left alone), wherever the LF and the letters fall in the 16-byte runs.
TEST(CodePage, EncodingWithCrLfBreaks) {
  // Forty places cover each position in a 16-byte run at least twice.
  for (size_t at = 0; at < 40; ++at)
    for (const char* piece : {"\n", "\r\n", "\n\n", "č\n", "\nž", "\r"}) {
      std::string text = std::string(40, 'a');
      text.insert(at, piece);
      text += "kůň\n";
      std::string widened;
      for (size_t i = 0; i < text.size(); ++i) {
        // Looks back in the original text, not the widened one: "\n\n" becomes "\r\n\r\n", "\r\n"
        // stays, and a CR without an LF gets nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) widened += '\r';
        widened += text[i];
      }
      // Unlike Utf8ToWindows1250, the appending form must keep what the output already holds.
      String expected, out = "before:";
      ASSERT_TRUE(Utf8ToWindows1250(widened, expected));
      EXPECT_TRUE(AppendUtf8AsWindows1250WithCrLf(text, out)) << at << " " << piece;
      EXPECT_EQ(out, "before:" + expected) << at << " " << piece;
    }
  String out;
  // The letter that does not fit comes after 20 breaks, beyond the first 16 bytes, so it must
  // still be noticed once breaks have been widened.
  EXPECT_FALSE(AppendUtf8AsWindows1250WithCrLf(std::string(20, '\n') + "año", out));
}

TEST(Unicode, BadBytesOfAMarkedFileReadAsReplacementCharacters) {
  struct Row {
    const char* name;
    std::string bytes;
    bool wellFormed;
    // Each bad byte gets its own U+FFFD: the cut-off E9 9A gives two, not one for the whole
    // sequence.
    String text;
  } rows[] = {
      {"Russian", "дом", true, "дом"},
      {"a character beyond 16 bits", "a😀", true, "a😀"},
      {"Windows-1250 bytes cut off", "d\xE9\x9A", false, "d\uFFFD\uFFFD"},
      {"a cut-off sequence at the end", "ab\xD0", false, "ab\uFFFD"},
      {"a surrogate written as UTF-8", "a\xED\xA0\x80", false, "a\uFFFD\uFFFD\uFFFD"},
      {"an overlong slash", "\xC0\xAF", false, "\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"0xFF", "x\xFFy", false, "x\uFFFDy"},
      {"a last byte alone", "a\x80\x62", false, "a\uFFFD\x62"},
      {"a lead byte before ASCII", "\xD0x", false, "\uFFFDx"},
      {"a sign of three bytes", "3 €", true, "3 €"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsWellFormedUtf8(r.bytes), r.wellFormed) << r.name;
    EXPECT_EQ(WellFormedUtf8(r.bytes), r.text) << r.name;
    EXPECT_TRUE(IsWellFormedUtf8(WellFormedUtf8(r.bytes))) << r.name;
    // The same among ASCII and two-byte letters, wherever it falls in the blocks the
    // check takes at once, with a letter split across a block's edge beside it.
    for (const char* around : {"x", "\xD0\xB4"})
      for (size_t before = 0; before < 40; ++before) {
        std::string text;
        while (text.size() < before) text += around;
        text += r.bytes;
        // Both fillers begin with a byte that cannot continue a sequence, so what follows never
        // completes a cut-off one and the row's verdict holds.
        for (int k = 0; k < 20; ++k) text += around;
        EXPECT_EQ(IsWellFormedUtf8(text), r.wellFormed) << r.name << " after " << text.size() << " " << before;
      }
  }
}

TEST(Unicode, TextSurelyComposedAsItStands) {
  struct Row {
    const char* name;
    const char* utf8;
    // False means only that the quick check cannot tell: the Hebrew row may well be composed
    // already. True is a promise, so only those rows are held to staying unchanged, by Composed
    // and by Qt's own normalization.
    bool surely;
  } rows[] = {
      {"Czech", "žluťoučký kůň", true},
      {"Russian and Greek", "дом θάλασσα ήλιος", true},
      {"a combining mark", "koc\u030Cka", false},
      {"a Cyrillic breve as a mark", "и\u0306", false},
      {"a Cyrillic combining titlo", "а\u0483", false},
      {"the Greek question mark, which composing replaces", "ναι\u037E", false},
      {"the Greek ano teleia", "a\u0387", false},
      {"Hebrew, not told", "שלום", false},
      {"beyond 16 bits, not told", "a😀", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SurelyComposed(r.utf8), r.surely) << r.name;
    if (r.surely) {
      EXPECT_EQ(Composed(r.utf8), r.utf8) << r.name;
      EXPECT_EQ(ToQString(r.utf8).normalized(QString::NormalizationForm_C), ToQString(r.utf8)) << r.name;
    }
  }
  // Composing can change a character that has no mark beside it, so looking for combining marks
  // alone would not be enough.
  EXPECT_EQ(Composed("ναι\u037E"), "ναι;") << "composed, the question mark is a semicolon";
}

TEST(Unicode, TextIsComposed) {
  EXPECT_EQ(Composed("koc\u030Cka"), "kočka");
  EXPECT_EQ(Composed("an\u0303o"), "año");
  EXPECT_EQ(Composed("e\u0302tre"), "être");
  EXPECT_EQ(Composed("дом"), "дом");
  EXPECT_EQ(Composed("й"), "й") << "и with a breve, already composed";
  EXPECT_EQ(Composed("и\u0306"), "й");
  // FromQString composes as it converts; the plain n and its tilde come out as one letter.
  EXPECT_EQ(FromQString(QString::fromUtf8("n\u0303")), "ñ");
  EXPECT_EQ(ToQString("año"), QString::fromUtf8("año"));
}

// A U+FEFF is a character wherever it stands in a text, at its start as well: only a
// file's first three bytes are its mark, and the reader takes them away.
TEST(Unicode, AZeroWidthNoBreakSpaceAtTheStartIsKept) {
  for (const std::string text : {"\uFEFFslovo", "\uFEFF\uFEFFx", "\uFEFF", "a\uFEFF", "\uFEFFkoc\u030Cka"}) {
    // Compared with the composed text because FromQString composes: the last row goes in with a
    // separate caron and comes back with č.
    EXPECT_EQ(FromQString(ToQString(text)), Composed(text)) << text;
    // U+FEFF is EF BB BF in UTF-8 and nothing else in these texts has an EF byte, so counting EF
    // counts the characters expected.
    EXPECT_EQ(ToQString(text).count(QChar(0xFEFF)), qsizetype(std::count(text.begin(), text.end(), '\xEF')));
  }
  EXPECT_EQ(Composed("\uFEFFkoc\u030Cka"), "\uFEFFkočka");
}

// Text is decoded a pair of bytes at a time: every pair, at either place in a block,
// reads as its two bytes read alone.
TEST(CodePage, EveryPairOfBytesReadsAsItsTwoBytes) {
  // One leading letter moves each pair from an even place to an odd one; being ASCII, it reads as
  // itself and can open the expected text too.
  for (const size_t shift : {0, 1}) {
    std::string text(shift, 'a');
    String expected(shift, 'a');
    for (int pair = 0; pair < 65536; ++pair) {
      // The low byte comes first, so pair 0x4142 is the byte 0x42 followed by 0x41.
      const char a = static_cast<char>(pair & 0xFF), b = static_cast<char>(pair >> 8);
      text += a;
      text += b;
      expected += Windows1250ToUtf8(std::string(1, a));  // one byte alone: read by itself
      expected += Windows1250ToUtf8(std::string(1, b));
    }
    ASSERT_EQ(Windows1250ToUtf8(text), expected) << shift;
  }
}
