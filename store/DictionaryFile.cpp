#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/rtl/ByteBlocks.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Checks.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "store/Store.h"
#include "store/Writing.h"

namespace store {
namespace {

constexpr std::string_view kTerminator = "---";
constexpr std::string_view kFolderPrefix = "slovnik/";
// The longest file name (not path) the file systems of this system store, in bytes.
constexpr size_t kFileNameBytes = 255;

// Reads one word list up to its "---" line, or to the end of the file. Room for every
// line left is reserved: that takes only address space, and the pages the words do
// not fill are never touched.
void readWords(rtl::LineReader& file, std::vector<String>& words) {
  words.reserve(file.LinesLeftBound());
  while (!file.Eof()) {
    std::string_view line = file.NextLine();
    if (line == kTerminator) return;
    words.emplace_back(line);
  }
}

}  // namespace

// An empty name would make the hidden file "slovnik/.slv"; a name whose file is the
// catalogue (two names for one file where letter case is ignored) would overwrite
// every listed name.
String PathForWriting(const String& name) {
  if (name.empty()) throw rtl::EInOutError(rtl::io::kPathNotFound);
  String path = DictionaryPath(name);
  if (rtl::SameFile(path, kCatalogueFile)) throw rtl::EInOutError(rtl::io::kAccessDenied);
  return path;
}

namespace {

bool writeWords(rtl::LineWriter& file, const std::vector<String>& words) {
  for (const String& w : words)
    if (!file.TryWriteLine(w)) return false;
  return true;
}

bool writeWords(rtl::LineWriter& file, const rtl::TextLines& words) {
  // A list read from a file of CR LF lines is written as the one text it is.
  if (const std::string_view text = words.CrLfText(); !text.empty()) return file.TryWriteLines(text);
  for (size_t i = 0; i < words.size(); ++i)
    if (!file.TryWriteLine(words[i])) return false;
  return true;
}

// The words of a word text: each ended by LF (a CR before it left out), a last piece
// only when it is not empty.
bool writeWords(rtl::LineWriter& file, std::string_view text) { return file.TryWriteLfLines(text); }

template <typename D>
bool writeLines(rtl::LineWriter& file, const D& d) {
  if (!file.TryWriteLine(d.Language1) || !writeWords(file, d.Words1)) return false;
  file.WriteLine(kTerminator);
  if (!file.TryWriteLine(d.Language2) || !writeWords(file, d.Words2)) return false;
  file.WriteLine(kTerminator);
  return true;
}

// A first language name that begins with "ď»ż" is, in Windows-1250, the bytes of the
// UTF-8 byte order mark: such a file would read back as UTF-8, so it is written so.
bool startsLikeTheMark(std::string_view language1) { return language1.substr(0, 6) == "\u010F\u00BB\u017C"; }

// Windows-1250 while it holds every text, as older installations read it; from the
// first text it can't hold on, the whole file again in UTF-8.
template <typename D>
void writeInEitherEncoding(rtl::LineWriter& file, const D& d) {
  if (startsLikeTheMark(d.Language1)) {
    file.Restart(rtl::Encoding::Utf8);
    writeLines(file, d);
  } else if (!writeLines(file, d)) {
    file.Restart(rtl::Encoding::Utf8);
    writeLines(file, d);
  }
}

// One word list as a text, each word followed by LF; the number of its words. Its room
// is reserved for all the file has left (only address space, until the words fill it),
// so that it never grows by a copy of itself.
size_t readWords(rtl::LineReader& file, String& text) {
  text.reserve(file.BytesLeftBound() + 1);
  size_t lines = 0;
  while (!file.Eof()) {
    std::string_view line = file.NextLine();
    if (line == kTerminator) break;
    text += line;
    text += '\n';
    ++lines;
  }
  return lines;
}

// How many bytes of the text are counted, 16 at a time where it can: `lanes`
// gives 0xFF in each lane of a block it counts, `one` the same for one byte.
template <typename Lanes, typename One>
size_t countBytes(std::string_view text, [[maybe_unused]] Lanes lanes, One one) {
  size_t n = 0, i = 0;
#if VOKABO_SSE2
  while (text.size() - i >= 16) {
    const size_t rounds = std::min((text.size() - i) / 16, rtl::bytes::kLaneRounds);
    __m128i sums = _mm_setzero_si128();
    for (size_t r = 0; r < rounds; ++r, i += 16)
      sums = rtl::bytes::CountInLanes(sums, lanes(rtl::bytes::Load(text.data() + i)));
    n += rtl::bytes::LaneSum(sums);
  }
#endif
  for (; i < text.size(); ++i) n += one(static_cast<unsigned char>(text[i]));
  return n;
}

}  // namespace

void WriteDictionaryInto(rtl::LineWriter& file, const Dictionary& d) { writeInEitherEncoding(file, d); }
void WriteDictionaryInto(rtl::LineWriter& file, const DictionaryText& d) { writeInEitherEncoding(file, d); }

size_t CharacterCount(std::string_view utf8) {
  return countBytes(
      utf8,
#if VOKABO_SSE2
      // Bytes above 0xBF (signed) start a character, as do ASCII bytes.
      [last = _mm_set1_epi8(-65)](__m128i v) { return _mm_cmpgt_epi8(v, last); },
#else
      nullptr,
#endif
      [](unsigned char c) { return (c & 0xC0) != 0x80; });
}

String DictionaryPath(const String& name) {
  // File names on this system are UTF-8, as the name is: the catalogue's "Angli" E8
  // "tina" is the file "Angličtina.slv", the name the user reads in a file manager.
  const String path = String(kFolderPrefix) + name + ".slv";
  if (name.find_first_of(String("/\\", 2)) != String::npos || CharacterCount(path) > 259)
    throw rtl::EInOutError(rtl::io::kPathNotFound);
  // A control byte (CR, LF, 0x1A among them) would give a file that no catalogue line
  // can name: the line rules change the listed name or split it in two.
  for (unsigned char c : name)
    if (c < 0x20) throw rtl::EInOutError(rtl::io::kPathNotFound);
  // The file system's limit counts the bytes it stores, so a name of letters that take
  // two bytes each reaches it at half the length: 125 times "č" is the most.
  if (path.size() - kFolderPrefix.size() > kFileNameBytes) throw rtl::EInOutError(rtl::io::kNameTooLong);
  return path;
}

namespace {

template <typename D>
D read(const String& name) {
  rtl::LineReader file(DictionaryPath(name), rtl::Encodings::Windows1250OrMarkedUtf8);
  D d;
  d.Language1 = file.ReadLine();
  readWords(file, d.Words1);
  d.Language2 = file.ReadLine();
  readWords(file, d.Words2);
  return d;
}

template <typename D>
void write(const String& name, const D& d) {
  rtl::LineWriter file(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  WriteDictionaryInto(file, d);
  file.Commit();
}

}  // namespace

Dictionary ReadDictionary(const String& name) { return read<Dictionary>(name); }
DictionaryText ReadDictionaryText(const String& name) { return read<DictionaryText>(name); }

DictionaryText ReadDictionaryText(const String& name, DictionaryFileBytes& kept) {
  rtl::LineReader file(DictionaryPath(name), rtl::Encodings::Windows1250OrMarkedUtf8, true);
  DictionaryText d;
  d.Language1 = file.ReadLine();
  kept.Lines1 = readWords(file, d.Words1);
  d.Language2 = file.ReadLine();
  kept.Lines2 = readWords(file, d.Words2);
  kept.Owner = file.FileBytes();
  kept.Text = file.FileText();
  kept.FileEncoding = file.FileEncoding();
  kept.Exact = file.FileTextExact();
  return d;
}
void WriteDictionaryText(const String& name, const DictionaryText& d) { write(name, d); }

void WriteDictionary(const String& name, const Dictionary& d) { write(name, d); }

DictionaryLines ReadDictionaryLines(const String& name) {
  const rtl::TextLines lines = rtl::ReadTextLines(DictionaryPath(name), rtl::Encodings::Windows1250OrMarkedUtf8);
  size_t next = 0;
  // A line, empty at the end of the file; a word list up to its "---" line or the end.
  const auto line = [&] { return next < lines.size() ? String(lines[next++]) : String(); };
  const auto words = [&] {
    const size_t first = next;
    next = lines.Find(kTerminator, next);
    rtl::TextLines list = lines.Slice(first, next - first);
    if (next < lines.size()) ++next;
    return list;
  };
  DictionaryLines d;
  d.Language1 = line();
  d.Words1 = words();
  d.Language2 = line();
  d.Words2 = words();
  return d;
}

void WriteDictionaryLines(const String& name, const DictionaryLines& d) {
  rtl::LineWriter file(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  writeInEitherEncoding(file, d);
  file.Commit();
}

namespace {

constexpr size_t kNone = std::string_view::npos;

// The LF, CR and CR LF counts of a range, for telling whether its line breaks are all
// CR LF and nothing else.
struct Breaks {
  size_t lf = 0, cr = 0, crlf = 0;
  bool OnlyCrLf() const { return lf == cr && lf == crlf; }
};

// Bit i of each mask: byte i of the 64 at p is an LF, a CR.
struct Masks {
  uint64_t lf = 0, cr = 0;
};

Masks masksOf(const char* p) {
  Masks m;
#if VOKABO_SSE2
  for (int k = 0; k < 4; ++k) {
    const __m128i v = rtl::bytes::Load(p + 16 * k);
    const int shift = 16 * k;
    m.lf |= static_cast<uint64_t>(rtl::bytes::Matches(v, '\n')) << shift;
    m.cr |= static_cast<uint64_t>(rtl::bytes::Matches(v, '\r')) << shift;
  }
#else
  for (int i = 0; i < 64; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    m.lf |= static_cast<uint64_t>(c == '\n') << i;
    m.cr |= static_cast<uint64_t>(c == '\r') << i;
  }
#endif
  return m;
}

int ones(uint64_t bits) { return rtl::bytes::Ones(bits); }

// The position after `count` more LF bytes from `from` (a line start), npos when the
// text has fewer; the breaks of the lines passed are added to `breaks`. Lines are
// taken at every LF, as reading takes them (a CR that is not before an LF is dropped
// from its line, and makes no line).
size_t afterLines(std::string_view text, size_t from, size_t count, Breaks& breaks) {
  if (count == 0) return from;
  const char* p = text.data();
  size_t i = from;
#if VOKABO_SSE2
  // Far from the count-th LF, 16 bytes at a time with the counts in byte lanes: no run
  // of kRun bytes holds as many LFs as are still to come. Each block's CR LF pairs are
  // found against the block one byte before it, which from `from` on is in the text (the
  // byte before `from` ends a line: it is no CR).
  constexpr size_t kRun = rtl::bytes::kLaneRounds * 16;
  if (i == 0 && count > kRun && text.size() > kRun) {
    breaks.cr += p[0] == '\r';
    if (p[0] == '\n') ++breaks.lf, --count;
    i = 1;
  }
  if (i > 0) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (count > kRun && text.size() - i >= kRun) {
      __m128i lfs = _mm_setzero_si128(), crs = _mm_setzero_si128(), pairs = _mm_setzero_si128();
      for (size_t r = 0; r < rtl::bytes::kLaneRounds; ++r, i += 16) {
        VOKABO_ASSERT(i > 0 && i + 16 <= text.size());  // the block and the byte before it
        const __m128i v = rtl::bytes::Load(p + i);
        const __m128i before = rtl::bytes::Load(p + i - 1);
        const __m128i isLf = _mm_cmpeq_epi8(v, lf);
        lfs = rtl::bytes::CountInLanes(lfs, isLf);
        crs = rtl::bytes::CountInLanes(crs, _mm_cmpeq_epi8(v, cr));
        pairs = rtl::bytes::CountInLanes(pairs, _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr)));
      }
      const size_t lfsHere = rtl::bytes::LaneSum(lfs);
      count -= lfsHere;
      breaks.lf += lfsHere;
      breaks.cr += rtl::bytes::LaneSum(crs);
      breaks.crlf += rtl::bytes::LaneSum(pairs);
    }
  }
#endif
  uint64_t crBefore = i > from && p[i - 1] == '\r';
  while (i + 64 <= text.size()) {
    const Masks m = masksOf(p + i);
    const uint64_t pairs = m.lf & ((m.cr << 1) | crBefore);
    const auto lfs = static_cast<size_t>(ones(m.lf));
    if (lfs >= count) {
      uint64_t lf = m.lf;
      for (size_t k = 1; k < count; ++k) lf &= lf - 1;  // the count-th LF is the lowest left
      const int at = __builtin_ctzll(lf);
      const uint64_t upTo = at == 63 ? ~uint64_t{0} : (uint64_t{1} << (at + 1)) - 1;
      breaks.lf += static_cast<size_t>(ones(m.lf & upTo));
      breaks.cr += static_cast<size_t>(ones(m.cr & upTo));
      breaks.crlf += static_cast<size_t>(ones(pairs & upTo));
      return i + static_cast<size_t>(at) + 1;
    }
    count -= lfs;
    breaks.lf += lfs;
    breaks.cr += static_cast<size_t>(ones(m.cr));
    breaks.crlf += static_cast<size_t>(ones(pairs));
    crBefore = m.cr >> 63;
    i += 64;
  }
  for (bool cr = crBefore != 0; i < text.size(); ++i) {
    const char c = text[i];
    breaks.cr += c == '\r';
    if (c == '\n') {
      ++breaks.lf;
      breaks.crlf += cr;
      if (--count == 0) return i + 1;
    }
    cr = c == '\r';
  }
  return kNone;
}

size_t lineFeeds(std::string_view text) {
  return countBytes(
      text,
#if VOKABO_SSE2
      [lf = _mm_set1_epi8('\n')](__m128i v) { return _mm_cmpeq_epi8(v, lf); },
#else
      nullptr,
#endif
      [](unsigned char c) { return c == '\n'; });
}

// The bytes of a list's unchanged first and last lines in the file, when they are as
// this write would make them.
struct KeptList {
  std::string_view head, tail;
  bool headKept = false, tailKept = false;
};
struct Kept {
  KeptList list[2];
  rtl::Encoding encoding = rtl::Encoding::Windows1250;
  bool any = false;
};

// Whether `bytes` are the text's lines written in the file's encoding: their breaks
// are all CR LF, and their characters one byte each (Windows-1250) or the text's own
// bytes (UTF-8) - a check of the sizes that a list not read from this file fails.
bool writtenForm(std::string_view bytes, const Breaks& b, std::string_view text, size_t lines, rtl::Encoding e) {
  if (!b.OnlyCrLf() || b.lf != lines) return false;
  return bytes.size() == (e == rtl::Encoding::Utf8 ? text.size() : CharacterCount(text)) + lines;
}

// Finds each list's unchanged lines in the file's text. Every line of the text is a
// line of the lists as read (reading drops only CRs, and makes a line at each LF), so
// the first language is line 0, the first list lines 1 to Lines1, then "---", the
// second language, and the second list. Nothing is kept when anything does not add up.
Kept locate(const DictionaryFileBytes& f, const DictionaryEdit& d) {
  Kept k;
  if (!f.Exact) return k;
  k.encoding = f.FileEncoding;
  const std::string_view text = f.Text;
  const WordListEdit* edits[2] = {&d.Words1, &d.Words2};
  const size_t lines[2] = {f.Lines1, f.Lines2};
  Breaks ignored;
  size_t pos = afterLines(text, 0, 1, ignored);
  for (int i = 0; i < 2; ++i) {
    const WordListEdit& w = *edits[i];
    const size_t h = lineFeeds(w.Head), t = lineFeeds(w.Tail);
    if (h + t > lines[i] || (!w.Head.empty() && w.Head.back() != '\n') || (!w.Tail.empty() && w.Tail.back() != '\n'))
      return Kept{};
    if (pos == kNone) {
      if (lines[i] == 0) continue;  // a file that ends after the first list: the second is empty
      return Kept{};
    }
    Breaks head, tail;
    const size_t start = pos;
    const size_t headEnd = afterLines(text, pos, h, head);
    const size_t tailStart = headEnd == kNone ? kNone : afterLines(text, headEnd, lines[i] - h - t, ignored);
    const size_t end = tailStart == kNone ? kNone : afterLines(text, tailStart, t, tail);
    if (end == kNone) return Kept{};
    KeptList& kl = k.list[i];
    kl.head = text.substr(start, headEnd - start);
    kl.tail = text.substr(tailStart, end - tailStart);
    kl.headKept = writtenForm(kl.head, head, w.Head, h, k.encoding);
    kl.tailKept = writtenForm(kl.tail, tail, w.Tail, t, k.encoding);
    k.any |= kl.headKept || kl.tailKept;
    if (i == 0) {
      // The list's own "---", then the second language.
      if (end < text.size() && text.substr(end, kTerminator.size()) != kTerminator) return Kept{};
      pos = end < text.size() ? afterLines(text, end, 2, ignored) : kNone;
    }
  }
  return k;
}

// Whether Windows-1250 holds all these texts, looked through in turns of a block from
// each, so that a character it can't hold is soon found in whichever text has one.
bool allFitWindows1250(std::vector<std::string_view> texts) {
  constexpr size_t kBlock = 64 * 1024;
  for (bool left = true; left;) {
    left = false;
    for (std::string_view& t : texts) {
      if (t.empty()) continue;
      size_t n = std::min(t.size(), kBlock);
      while (n < t.size() && n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
      if (n == 0) n = t.size();
      if (rtl::FirstOutsideWindows1250(t.substr(0, n)) != kNone) return false;
      t.remove_prefix(n);
      left |= !t.empty();
    }
  }
  return true;
}

bool writeEdited(rtl::LineWriter& file, const WordListEdit& w, const KeptList& k, bool useKept) {
  if (useKept && k.headKept)
    file.WriteEncoded(k.head);
  else if (!file.TryWriteLfLines(w.Head))
    return false;
  if (!file.TryWriteLfLines(w.Middle)) return false;
  if (useKept && k.tailKept)
    file.WriteEncoded(k.tail);
  else if (!file.TryWriteLfLines(w.Tail))
    return false;
  return true;
}

bool writeEdits(rtl::LineWriter& file, const DictionaryEdit& d, const Kept& k) {
  const bool useKept = k.any && k.encoding == file.CurrentEncoding();
  if (!file.TryWriteLine(d.Language1) || !writeEdited(file, d.Words1, k.list[0], useKept)) return false;
  file.WriteLine(kTerminator);
  if (!file.TryWriteLine(d.Language2) || !writeEdited(file, d.Words2, k.list[1], useKept)) return false;
  file.WriteLine(kTerminator);
  return true;
}

// Head, Middle and Tail are written one after the other, each as its own lines: the
// same as their joined text only where each piece before another ends a line.
bool joinsAtLineEnds(const WordListEdit& w) {
  const auto ends = [](std::string_view t) { return t.empty() || t.back() == '\n'; };
  return (ends(w.Head) || (w.Middle.empty() && w.Tail.empty())) && (ends(w.Middle) || w.Tail.empty());
}

WordListEdit joined(const WordListEdit& w) { return {{}, String(w.Head) + w.Middle + String(w.Tail), {}}; }

}  // namespace

void WriteDictionaryEdit(const String& name, const DictionaryEdit& given, const DictionaryFileBytes* file) {
  DictionaryEdit joinedEdit;
  const DictionaryEdit* d = &given;
  if (!joinsAtLineEnds(given.Words1) || !joinsAtLineEnds(given.Words2)) {
    joinedEdit = {given.Language1, joined(given.Words1), given.Language2, joined(given.Words2)};
    d = &joinedEdit;
    file = nullptr;
  }
  const Kept k = file ? locate(*file, *d) : Kept{};
  rtl::LineWriter out(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  // Windows-1250 while it holds every text, as writeInEitherEncoding decides. A file
  // kept in UTF-8 is looked through first, where a try would convert it in vain.
  bool utf8 = startsLikeTheMark(d->Language1);
  if (!utf8 && k.any && k.encoding == rtl::Encoding::Utf8)
    utf8 = !allFitWindows1250({d->Language1, d->Language2, d->Words1.Middle, d->Words2.Middle, d->Words1.Head,
                               d->Words2.Head, d->Words1.Tail, d->Words2.Tail});
  if (utf8) out.Restart(rtl::Encoding::Utf8);
  if (!writeEdits(out, *d, k)) {
    out.Restart(rtl::Encoding::Utf8);
    writeEdits(out, *d, k);
  }
  out.Commit();
}

void BlankDictionary(const String& name) { rtl::WriteEmptyFile(PathForWriting(name)); }

}  // namespace store
