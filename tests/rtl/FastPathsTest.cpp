// The run-time library's fast paths against their plain references (tests/support/
// Reference.h): the line split of a text, of UTF-8 checked while split, of a file read in
// pieces and of a Windows-1250 piece decoded in the same pass; the UTF-8 check and
// repair; Windows-1250 decoding and encoding. Random and corrupted texts of every
// length up to 300 bytes at every alignment, and long texts with a fault at each edge
// of the 16- and 64-byte blocks and of the 64 KiB pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/TextLines.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/RandomTexts.h"
#include "tests/support/Reference.h"
#include "tests/support/TempFolder.h"

using namespace rtl;
using testsupport::TextMaker;

namespace {

using Lines = std::vector<std::string>;

// Where two lists of lines first differ, "" when they do not.
std::string difference(const std::vector<String>& got, const Lines& expected) {
  for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
    if (got[i] != expected[i])
      return "line " + std::to_string(i) + ": " + testing::PrintToString(got[i]) + " instead of " +
             testing::PrintToString(expected[i]);
  if (got.size() != expected.size())
    return std::to_string(got.size()) + " lines instead of " + std::to_string(expected.size());
  return "";
}

// A copy of the text `offset` bytes into a buffer of its own, with nothing after it (so
// that a read past its end is the sanitizer's to find).
struct Placed {
  std::unique_ptr<char[]> buffer;
  char* text;
  Placed(std::string_view bytes, size_t offset) : buffer(new char[offset + bytes.size() + 1]) {
    text = buffer.get() + offset;
    std::memset(buffer.get(), 'q', offset);
    std::memcpy(text, bytes.data(), bytes.size());
    buffer[offset + bytes.size()] = 'q';  // new char[0] is no buffer to write at
  }
};

// Each split of a text held in memory gives the reference's lines; the split that
// checks UTF-8 takes exactly the well-formed texts without an end mark.
void expectLinesOf(const std::string& text, size_t offset, const std::string& what) {
  const Lines expected = reference::Lines(text);
  ASSERT_EQ(difference(TextLines(String(text)).ToVector(), expected), "") << what << ", the split of a string";
  {
    Placed p(text, offset);
    ASSERT_EQ(difference(TextLines(std::move(p.buffer), p.text, text.size()).ToVector(), expected), "")
        << what << ", the split in a buffer";
  }
  ASSERT_EQ(difference(SplitLines(text), expected), "") << what << ", the line cursor";
  Placed p(text, offset);
  TextLines lines;
  const bool taken = TextLines::SplitWellFormed(p.buffer, p.text, text.size(), lines);
  ASSERT_EQ(taken, reference::IsWellFormed(text) && text.find('\x1a') == std::string::npos)
      << what << ", the split that checks UTF-8";
  if (taken) {
    ASSERT_EQ(difference(lines.ToVector(), expected), "") << what << ", the split that checks UTF-8";
  }
}

void expectUtf8ChecksOf(const std::string& text, size_t offset, const std::string& what) {
  Placed p(text, offset);
  const std::string_view placed(p.text, text.size());
  ASSERT_EQ(IsWellFormedUtf8(placed), reference::IsWellFormed(text)) << what;
  ASSERT_EQ(WellFormedUtf8(placed), reference::WellFormed(text)) << what;
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  ASSERT_EQ(IsAscii(placed), ascii) << what;
}

// Decoded alone, appended, written at a place, and decoded and split in one pass.
void expectWindows1250DecodingOf(const std::string& bytes, size_t offset, const std::string& what) {
  const std::string expected = reference::Windows1250ToUtf8(bytes);
  Placed p(bytes, offset);
  const std::string_view placed(p.text, bytes.size());
  ASSERT_EQ(Windows1250ToUtf8(placed), expected) << what;
  String appended = "x";
  AppendWindows1250AsUtf8(placed, appended);
  ASSERT_EQ(appended, "x" + expected) << what;

  const size_t room = 3 * bytes.size() + 16;
  std::unique_ptr<char[]> out(new char[room + offset]);
  char* at = out.get() + offset;
  ASSERT_EQ(std::string(at, Windows1250AsUtf8At(placed, at, room)), expected) << what;

  std::vector<std::uint32_t> starts(bytes.size() + 2);
  const std::uint32_t origin = 1000;
  const DecodedLines d = Windows1250LinesAt(placed, at, room, origin, starts.data(), starts.size());
  ASSERT_EQ(std::string(at, d.end), expected) << what << ", decoded and split";
  std::vector<std::uint32_t> expectedStarts;
  for (size_t i = 0; i < expected.size(); ++i)
    if (expected[i] == '\n') expectedStarts.push_back(origin + static_cast<std::uint32_t>(i + 1));
  ASSERT_EQ(std::vector<std::uint32_t>(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(d.starts)),
            expectedStarts)
      << what << ", the lines' starts";
  ASSERT_EQ(d.loneCr, reference::HasLoneCr(bytes)) << what << ", a lone CR";
  ASSERT_EQ(d.endMark, bytes.find('\x1a') != std::string::npos) << what << ", an end mark";
  ASSERT_EQ(d.lastCr, !bytes.empty() && bytes.back() == '\r') << what << ", a CR as the last byte";
}

void expectWindows1250EncodingOf(const std::string& utf8, size_t offset, const std::string& what) {
  Placed p(utf8, offset);
  const std::string_view placed(p.text, utf8.size());
  for (const bool crLf : {false, true}) {
    const auto expected = reference::Utf8ToWindows1250(utf8, crLf);
    std::string out = "x";
    const bool fits = crLf ? AppendUtf8AsWindows1250WithCrLf(placed, out) : AppendUtf8AsWindows1250(placed, out);
    ASSERT_EQ(fits, expected.has_value()) << what << (crLf ? ", with CR LF" : "");
    if (fits) {
      ASSERT_EQ(out, "x" + *expected) << what << (crLf ? ", with CR LF" : "");
    }
  }
  std::string out;
  const auto expected = reference::Utf8ToWindows1250(utf8);
  ASSERT_EQ(Utf8ToWindows1250(placed, out), expected.has_value()) << what;
  ASSERT_EQ(out, expected.value_or("")) << what;
  const size_t first = reference::FirstOutsideWindows1250(utf8);
  ASSERT_EQ(FirstOutsideWindows1250(placed), first) << what;
  ASSERT_EQ(FitsWindows1250(placed), first == std::string::npos) << what;
  if (first != std::string::npos) {
    const int n = reference::SequenceLength(utf8, first);
    ASSERT_EQ(FirstCharOutsideWindows1250(placed), utf8.substr(first, n == 0 ? 1 : static_cast<size_t>(n))) << what;
  }
}

std::string described(const char* kind, const std::string& text, size_t offset) {
  return std::string(kind) + " " + testing::PrintToString(text) + " at offset " + std::to_string(offset);
}

}  // namespace

// Every length up to 300 bytes at each of the 16 places a text can begin in a block,
// each time another text: well-formed UTF-8, UTF-8 of every broken kind, the same with
// bytes put at random, and Windows-1250 bytes.
TEST(FastPaths, ShortTextsAtEveryAlignmentAreSplitAsTheReferenceSplitsThem) {
  TextMaker make(27);
  for (size_t size = 0; size <= 300; ++size)
    for (size_t offset = 0; offset < 16; ++offset) {
      const std::string texts[] = {make.WellFormed(size), make.FromPieces(testsupport::Utf8Pieces(), size),
                                   make.Corrupted(make.WellFormed(size)), make.Windows1250(size)};
      for (const std::string& text : texts) expectLinesOf(text, offset, described("the text", text, offset));
    }
}

TEST(FastPaths, ShortTextsAtEveryAlignmentAreCheckedAsTheStandardsTableSays) {
  TextMaker make(28);
  for (size_t size = 0; size <= 300; ++size)
    for (size_t offset = 0; offset < 16; ++offset) {
      const std::string texts[] = {make.WellFormed(size), make.FromPieces(testsupport::Utf8Pieces(), size),
                                   make.Corrupted(make.WellFormed(size))};
      for (const std::string& text : texts) expectUtf8ChecksOf(text, offset, described("the text", text, offset));
    }
}

// Decoded from any bytes; encoded from text the code page holds (what a file decodes
// to), from text with letters it does not hold, and from broken UTF-8.
TEST(FastPaths, ShortTextsAtEveryAlignmentAreConvertedAsTheCodePageTableSays) {
  TextMaker make(29);
  for (size_t size = 0; size <= 300; ++size)
    for (size_t offset = 0; offset < 16; ++offset) {
      const std::string bytes = offset % 2 ? make.Windows1250(size) : make.Corrupted(make.Windows1250(size));
      expectWindows1250DecodingOf(bytes, offset, described("the bytes", bytes, offset));
      const std::string texts[] = {reference::Windows1250ToUtf8(make.Windows1250(size)), make.WellFormed(size),
                                   make.FromPieces(testsupport::Utf8Pieces(), size)};
      for (const std::string& text : texts)
        expectWindows1250EncodingOf(text, offset, described("the text", text, offset));
    }
}

// Long texts, each with one fault at an edge of a block, or of a 64 KiB piece of a
// file read and of a region split: split in memory, checked, and read from a file in
// either encoding as the reference reads it.
TEST(FastPaths, LongTextsWithAFaultAtEachEdgeAreReadAsTheReferenceReadsThem) {
  testsupport::TempFolder dir;
  TextMaker make(30);
  // Block edges in a text of 5,000 bytes, the pieces' edges in one of 128 KiB and more.
  const size_t small = 5000, large = 2 * 65536 + 100;
  // Lines with no other oddity: a fault that a later lone CR or end mark would hide (the
  // whole text split again) shows.
  const std::string utf8[] = {make.CleanLines(small, false), make.CleanLines(large, false)};
  const std::string windows1250[] = {make.CleanLines(small, true), make.CleanLines(large, true)};
  const std::string bom = "\xEF\xBB\xBF";
  for (const size_t at : testsupport::EdgePlaces(large))
    for (const testsupport::Fault& fault : testsupport::Faults()) {
      const std::string what = std::string(fault.name) + " at " + std::to_string(at);
      const int which = at < small - 8 ? 0 : 1;
      std::string text = utf8[which], bytes = windows1250[which];
      text.replace(at, fault.bytes.size(), fault.bytes);
      bytes.replace(at, fault.bytes.size(), fault.bytes);
      expectLinesOf(text, at % 16, "UTF-8 text, " + what);
      expectUtf8ChecksOf(text, at % 16, "UTF-8 text, " + what);
      for (const std::string& file : {bom + text, bytes}) {
        testsupport::WriteBytes("slovnik/f.txt", file);
        const Lines expected = reference::FileLines(file);
        ASSERT_EQ(difference(ReadTextLines("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8).ToVector(), expected),
                  "")
            << "the whole file read, " << (file[0] == bom[0] ? "UTF-8, " : "Windows-1250, ") << what;
        LineReader reader("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8);
        std::vector<String> read;
        while (!reader.Eof()) read.push_back(reader.ReadLine());
        ASSERT_EQ(difference(read, expected), "")
            << "the line reader, " << (file[0] == bom[0] ? "UTF-8, " : "Windows-1250, ") << what;
      }
    }
}

// The pieces of 64 KiB a Windows-1250 file is decoded in, each decoded and split as
// the reference decodes it, with a fault at each block edge near a piece's start and
// end.
TEST(FastPaths, PiecesOfAWindows1250FileWithAFaultAtEachEdgeAreDecodedAsTheTableSays) {
  TextMaker make(31);
  const std::string piece = make.CleanLines(65536, true);
  for (const size_t at : {size_t{0}, size_t{15}, size_t{16}, size_t{63}, size_t{64}, size_t{65519}, size_t{65520},
                          size_t{65534}, size_t{65535}})
    for (const testsupport::Fault& fault : testsupport::Faults()) {
      std::string bytes = piece;
      bytes.replace(at, fault.bytes.size(), fault.bytes);
      bytes.resize(piece.size());
      expectWindows1250DecodingOf(bytes, at % 16, std::string(fault.name) + " at " + std::to_string(at));
    }
}
