// The crossings between a memo's UTF-8 text and the rest: Windows-1250 in (CR LF
// folded), Qt text in, UTF-16 offsets against byte positions, and the upper bound of
// a line's width that decides whether lines are wrapped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/detail/MemoText.h"
#include "platform/vcl/detail/MemoWidth.h"
#include "tests/vcl/VclTesting.h"

using namespace vcl::memotext;
using vcltest::U;
using vcltest::VclTest;

TEST(MemoText, LineBreaksFoldIntoLf) {
  struct Row {
    const char* name;
    std::string text;
    std::string held;
  } rows[] = {
      {"CR LF folds into LF", "a\r\nb\r\n", "a\nb\n"},
      {"LF stays", "a\nb", "a\nb"},
      {"a lone CR breaks the line", "a\rb\r", "a\nb\n"},
      {"CR CR LF", "a\r\r\nb", "a\n\nb"},
      {"letters of any script stay", "kůň\r\nдом", "kůň\nдом"},
      {"NUL is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty", "", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(FoldLineBreaks(r.text), r.held) << r.name;
}

TEST(MemoText, QtTextBecomesUtf8WithLfBreaks) {
  EXPECT_EQ(UnicodeToUtf8Lines(U("a\r\nb\rc\nž")), QByteArray("a\nb\nc\n\xC5\xBE"));
  EXPECT_EQ(UnicodeToUtf8Lines(QString()), QByteArray());
}

TEST(MemoText, Utf16OffsetsAgainstBytePositions) {
  // Long enough for the 16-byte blocks and the counting rounds, with one-, two-,
  // three- and four-byte characters at random.
  const char* pieces[] = {"a", "\n", "\xC5\xBE", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 40000) text += pieces[random() % 5];
  const QString unicode = QString::fromUtf8(text);
  EXPECT_EQ(Utf16Length(text.data(), text.size()), unicode.size());
  for (size_t bytes = 0; bytes <= text.size(); bytes += 1 + random() % 97) {
    // Only positions at the start of a character.
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    const qsizetype units = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes)).size();
    ASSERT_EQ(Utf16Length(text.data(), bytes), units) << bytes;
    ASSERT_EQ(BytesOfUtf16(text.data(), text.size(), units), bytes) << units;
  }
  EXPECT_EQ(BytesOfUtf16(text.data(), text.size(), unicode.size() + 5), text.size()) << "clamped";
  EXPECT_EQ(BytesOfUtf16("a\xF0\x9F\x98\x80\x62", 6, 2), 5u) << "within a pair: the whole character";
}

TEST(MemoText, TextBelowTheCombiningMarksIsComposedAlready) {
  struct Row {
    const char* name;
    const char* utf8;
    bool below;
  } rows[] = {
      // clang-format off
      {"ASCII", "plain words", true},
      {"Czech", "žluťoučký kůň úpěl ďábelské ódy", true},
      {"a combining caron", "koc\xCC\x8Cka", false},
      {"the euro sign", "1 \xE2\x82\xAC", false},
      {"long Czech text then a mark", "\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xC5\xBE\xCC\x81", false},
      // clang-format on
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rtl::BelowCombiningMarks(r.utf8), r.below) << r.name;
    if (r.below) {
      EXPECT_EQ(U(r.utf8).normalized(QString::NormalizationForm_C), U(r.utf8)) << r.name;
    }
  }
}

// The field's quicker check gives rtl::SurelyComposed's answer on every text: texts of
// pieces that its blocks take (ASCII, Czech, Greek, Cyrillic) and that they leave to the
// exact check (marks, letters beyond U+04FF, broken sequences), at every place in a
// block and across blocks.
TEST(MemoText, TheQuickCompositionCheckAnswersAsTheExactOne) {
  // clang-format off
  const std::vector<std::string> pieces = {
      "a", "word ", "\n", "\xC4\x8D", "\xC5\xAF", "\xD0\xB6", "\xD1\x8F", "\xCF\x80", "\xD3\x81", "\xC2\xA0",
      "\xCC\x81",          // a combining acute
      "\xCD\xB4",          // U+0374, which composition changes
      "\xCE\x87",          // U+0387, the same
      "\xD2\x83",          // a combining Cyrillic mark
      "\xD4\xB1",          // Armenian, beyond the letters told at once
      "\xE2\x82\xAC",      // three bytes
      "\xF0\x9F\x98\x80",  // four bytes
      "\x80", "\xC3", "\xD0", "\xFF", "\xC0\x80",  // broken: a lone continuation, leads without one, overlong
  };
  // clang-format on
  std::mt19937 random(20);
  std::vector<std::string> texts = {"", std::string(40, 'x'), std::string(15, 'x') + "\xD0\xB6"};
  for (int i = 0; i < 4000; ++i) {
    std::string t;
    const int length = static_cast<int>(random() % 60);
    // Mostly the pieces the blocks take, so that an odd one falls anywhere in a block.
    for (int k = 0; k < length; ++k) t += pieces[random() % 8 == 0 ? random() % pieces.size() : random() % 10];
    texts.push_back(t);
  }
  for (const std::string& t : texts) EXPECT_EQ(SurelyComposed(t), rtl::SurelyComposed(t)) << testing::PrintToString(t);
}

TEST_F(VclTest, ALinesWidthIsNeverUnderestimated) {
  vcl::LineWidths widths(QApplication::font());
  const QFontMetricsF metrics(QApplication::font());
  const char* pieces[] = {"W", "i", "ř", " ", "AV", "To", "fi", "€", "Ж", "😀", "ěšč"};
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    QString line;
    for (int n = 1 + random() % 30; n > 0; --n) line += U(pieces[random() % 11]);
    const std::string utf8 = line.toStdString();
    EXPECT_GE(widths.Widest(utf8), metrics.horizontalAdvance(line)) << utf8;
  }
  EXPECT_EQ(widths.Widest("a\nWWWW\nb"), widths.Widest("WWWW")) << "the widest line counts";
  EXPECT_EQ(widths.Widest(""), 0);
}

// The widths are summed a byte at a time by the byte and the one before it; a line of
// characters must come to the sum of its characters, each measured alone, whatever
// stands beside it: letters of one to four bytes, tabs, control characters, and lead
// bytes that no last byte follows.
TEST_F(VclTest, ALinesWidthIsTheSumOfItsCharactersWherePiecesMeet) {
  vcl::LineWidths widths(QApplication::font());
  // Back from pixels to the sum of advances, in 64ths of a pixel.
  auto units = [&](std::string_view text) {
    const double w = widths.Widest(text);
    return w == 0 ? 0L : std::lround((w - 2.0) / 1.03 * 64);
  };
  const char* pieces[] = {"a", "W", " ", "\t", "\x01", "\x7F", "ř",    "Ж",   "\xC2\x85",
                          "́",  "€", "…", "中", "😀",    "\xC5", "\xE2", "\xF0"};
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    long widest = 0, line = 0;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) {
      if (random() % 8 == 0) {
        text += '\n';
        widest = std::max(widest, line);
        line = 0;
        continue;
      }
      const char* piece = pieces[random() % std::size(pieces)];
      text += piece;
      line += units(piece);
    }
    widest = std::max(widest, line);
    EXPECT_EQ(units(text), widest) << testing::PrintToString(text);
  }
}

namespace {

// The reference for a text's widest line, and it must stay plain: the text taken one
// character at a time, each character's advance asked of the font alone and rounded up
// to a 64th of a pixel, summed per line. A tab is eight spaces; a control character, a
// character from U+3000 on, a four-byte sequence and each byte that begins no character
// are as wide as three of the font's widest characters; a three-byte sequence counts as
// its character whatever its value. The widest sum, a margin for kerning added.
double referenceWidest(std::string_view text, const QFontMetricsF& metrics) {
  const auto units = [](double pixels) { return static_cast<long>(std::ceil(pixels * 64)); };
  const long wide = units(3 * std::max(metrics.maxWidth(), metrics.horizontalAdvance(QStringLiteral("W"))));
  const auto advance = [&](char32_t c) {
    if (c == '\t') return units(8 * metrics.horizontalAdvance(QChar(u' ')));
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= 0x3000) return wide;
    return units(metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))));
  };
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); };
  const auto continues = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  long widest = 0, line = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned b = byte(i);
    if (b == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++i;
    } else if (b < 0x80) {
      line += advance(b);
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF && continues(i + 1)) {
      line += advance(((b & 0x1F) << 6) | (byte(i + 1) & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && continues(i + 1) && continues(i + 2)) {
      line += advance(((b & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F));
      i += 3;
    } else if (b >= 0xE0 && b <= 0xEF) {  // cut short: the lead and its continuations
      line += wide;
      i += continues(i + 1) ? 2 : 1;
    } else if (b >= 0xF0) {  // four bytes, or fewer cut short
      line += wide;
      size_t k = 1;
      while (k < 4 && continues(i + k)) ++k;
      i += k;
    } else {  // a continuation alone, C0, C1, or a lead of two without its last byte
      line += wide;
      ++i;
    }
  }
  widest = std::max(widest, line);
  return widest > 0 ? static_cast<double>(widest) / 64 * 1.03 + 2.0 : 0;
}

}  // namespace

// Random and corrupted texts of up to 300 bytes, of letters of one to four bytes, tabs,
// control characters and broken sequences, against the plain sum of the font's
// advances.
TEST_F(VclTest, ALinesWidthIsTheReferenceSumOfTheFontsAdvances) {
  vcl::LineWidths widths(QApplication::font());
  const QFontMetricsF metrics(QApplication::font());
  const char* pieces[] = {"a", "W",    "i",        " ",        "\t",       "\n",       "\x01", "\x7F", "ř",
                          "č", "Ж",    "θ",        "á",        "\xC2\x85", "́",         "€",    "…",    "中",
                          "😀", "\xC5", "\xE2\x82", "\xF0\x9F", "\x80",     "\xC0\x80", "\xFF"};
  std::mt19937 random(27);
  for (size_t size = 0; size <= 300; ++size)
    for (int k = 0; k < 4; ++k) {
      std::string text;
      while (text.size() < size) text += pieces[random() % std::size(pieces)];
      if (k == 3 && !text.empty()) text[random() % text.size()] = static_cast<char>(random() % 256);
      ASSERT_DOUBLE_EQ(widths.Widest(text), referenceWidest(text, metrics)) << testing::PrintToString(text);
    }
}

// The UTF-16 units of UTF-8 text, counted 16 bytes at a time in byte lanes: the plain
// count of each byte that starts a character (two for a four-byte lead), on texts
// long enough for a lane's sums to be folded more than once.
TEST(MemoText, Utf16LengthIsThePlainCountOfUnitsAtEveryLength) {
  const char* pieces[] = {"a", "ř", "€", "😀", "\xF0", "\x80", "\xFF", "\n"};
  std::mt19937 random(28);
  for (size_t size : {size_t{0}, size_t{15}, size_t{16}, size_t{17}, size_t{2031}, size_t{2032}, size_t{2033},
                      size_t{4080}, size_t{4096}, size_t{9000}})
    for (int k = 0; k < 8; ++k) {
      std::string text;
      // k == 0: four-byte leads only, the most a lane can add a round.
      while (text.size() < size) text += k == 0 ? "\xF0" : pieces[random() % std::size(pieces)];
      long units = 0;
      for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
      }
      ASSERT_EQ(Utf16Length(text.data(), text.size()), units) << size << ", text " << k;
    }
}
