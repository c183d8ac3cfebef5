// The converter's fast scans against plain forms of what they find: the XML reader's
// names, space, text and line count (looked at 16 bytes at a time), its comparison of
// short names, and the check for a line break in a word (8 bytes at a time). Random
// texts of every length and at every place in a block; the plain forms are written out
// here, one byte at a time, and must stay so.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/Detail.h"
#include "convert/Xml.h"

using convert::detail::XmlReader;

namespace {

struct Piece {
  std::string written, read;  // as the document holds it, and as the reader gives it
};

// The text of an element: letters, space, every kind of line end, the five entities,
// character references and CDATA.
const std::vector<Piece>& textPieces() {
  static const std::vector<Piece> pieces = {
      {"a", "a"},
      {"kolo", "kolo"},
      {"\xC4\x8D", "\xC4\x8D"},
      {"\xD0\xB4", "\xD0\xB4"},
      {" ", " "},
      {"\t", "\t"},
      {"\n", "\n"},
      {"\r\n", "\n"},
      {"\r", "\n"},
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&apos;", "'"},
      {"&#x10D;", "\xC4\x8D"},
      {"&#269;", "\xC4\x8D"},
      {"?", "?"},
      {"=", "="},
      {"/", "/"},
      {">", ">"},
      {"<![CDATA[x<&y]]>", "x<&y"},
  };
  return pieces;
}

}  // namespace

// Documents of elements of every name length, with runs of space of every length
// between them and text of every kind in them: the reader gives each name and each
// text as the plain reading of the pieces does, and each element's line as the count
// of LFs before its tag.
TEST(XmlScanners, NamesSpaceAndTextAreReadAsThePlainReadingReadsThem) {
  std::mt19937 random(27);
  const std::string nameBytes = "abcXYZ019_.-:\xC4\x8D";
  const std::string spaceBytes = " \t\n\r";
  for (int document = 0; document < 300; ++document) {
    struct Element {
      std::string name, text;
      size_t tagAt;
    };
    std::vector<Element> elements;
    std::string xml = "<r>";
    for (int e = 0; e < 12; ++e) {
      for (size_t n = random() % 40; n > 0; --n) xml += spaceBytes[random() % spaceBytes.size()];
      Element el;
      for (size_t n = 1 + random() % 40; n > 0; --n) {
        const size_t k = random() % (nameBytes.size() - 1);
        el.name += k == nameBytes.size() - 2 ? nameBytes.substr(k) : nameBytes.substr(k, 1);
      }
      if (el.name[0] >= '0' && el.name[0] <= '9') el.name[0] = 'n';  // a name begins with no digit
      if (el.name[0] == '-' || el.name[0] == '.') el.name[0] = 'n';
      el.tagAt = xml.size();
      xml += "<" + el.name + (random() % 2 ? ">" : " >");
      for (size_t n = random() % 40; n > 0; --n) {
        const Piece& p = textPieces()[random() % textPieces().size()];
        // An LF after a CR makes the one line end CR LF, which reads as the CR alone did.
        el.text += p.written == "\n" && xml.back() == '\r' ? "" : p.read;
        xml += p.written;
      }
      xml += "</" + el.name + ">";
      elements.push_back(el);
    }
    xml += "\n</r>";
    XmlReader reader(xml, "f.kvtml");
    ASSERT_TRUE(reader.NextStartElement());
    ASSERT_EQ(reader.Name(), "r");
    for (const Element& el : elements) {
      ASSERT_TRUE(reader.NextStartElement()) << testing::PrintToString(xml);
      ASSERT_EQ(reader.Name(), el.name) << testing::PrintToString(xml);
      ASSERT_TRUE(reader.NameIs(el.name));
      long line = 1;
      for (size_t i = 0; i < el.tagAt; ++i) line += xml[i] == '\n';
      ASSERT_EQ(reader.Line(), line) << testing::PrintToString(xml);
      String text;
      reader.ElementText(text);
      ASSERT_EQ(text, el.text) << testing::PrintToString(xml);
    }
    ASSERT_FALSE(reader.NextStartElement());
  }
}

// The line of every place of texts long enough for the counts in byte lanes to be
// summed more than once (255 blocks of 16 bytes), asked in order and out of it.
TEST(XmlScanners, TheLineOfEveryPlaceIsOneMoreThanTheLfsBeforeIt) {
  std::mt19937 random(28);
  for (const size_t size : {size_t{0}, size_t{1}, size_t{17}, size_t{300}, size_t{4079}, size_t{4081}, size_t{9000}}) {
    std::string text;
    for (size_t i = 0; i < size; ++i) text += random() % 3 == 0 ? '\n' : random() % 2 ? 'a' : '\r';
    const XmlReader reader(text, "f.kvtml");
    std::vector<long> lines(size + 1, 1);
    for (size_t i = 0; i < size; ++i) lines[i + 1] = lines[i] + (text[i] == '\n');
    for (size_t at = 0; at <= size; at += 1 + random() % 7)
      ASSERT_EQ(reader.LineAt(at), lines[at]) << size << ", " << at;
    for (int k = 0; k < 50; ++k) {
      const size_t at = random() % (size + 1);
      ASSERT_EQ(reader.LineAt(at), lines[at]) << size << ", " << at;
    }
  }
}

// Two texts of every length up to 40 bytes, the same or differing at one byte anywhere.
TEST(XmlScanners, ShortNamesAreTheSameExactlyWhereEveryByteIs) {
  std::mt19937 random(29);
  for (size_t size = 0; size <= 40; ++size)
    for (size_t at = 0; at <= size; ++at) {
      std::string a;
      for (size_t i = 0; i < size; ++i) a += static_cast<char>('a' + random() % 26);
      std::string b = a;
      if (at < size) b[at] = static_cast<char>(b[at] ^ (1 << (random() % 8)));
      ASSERT_EQ(XmlReader::Same(a, b), a == b) << a << " / " << b;
      ASSERT_TRUE(XmlReader::Same(a, a)) << a;
    }
}

// A CR or an LF at each place of a word of up to 40 bytes, and words of none, at
// every place in an 8-byte word; bytes beside them that differ from a break by a bit.
TEST(WordScanners, ALineBreakIsFoundWhereverItIs) {
  const std::string near = "a\x0B\x0C\x0E\x8A\x8D\x1A";  // one bit away from LF or CR, and others
  std::mt19937 random(30);
  for (size_t size = 0; size <= 40; ++size)
    for (size_t offset = 0; offset < 8; ++offset)
      for (size_t at = 0; at <= size; ++at) {
        std::string buffer(offset, 'x');
        for (size_t i = 0; i < size; ++i) buffer += near[random() % near.size()];
        if (at < size) buffer[offset + at] = random() % 2 ? '\n' : '\r';
        const std::string_view word = std::string_view(buffer).substr(offset);
        bool plain = false;
        for (const char c : word) plain = plain || c == '\n' || c == '\r';
        ASSERT_EQ(convert::detail::HasLineBreak(word), plain) << testing::PrintToString(std::string(word));
      }
}
