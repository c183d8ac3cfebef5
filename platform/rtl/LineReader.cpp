#include "platform/rtl/LineReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/detail/FileOps.h"

namespace rtl {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes up to the first 0x1A, which ends the file.
std::string_view untilEndMark(std::string_view bytes) {
  if (const void* eof = std::memchr(bytes.data(), '\x1a', bytes.size()))
    return bytes.substr(0, static_cast<size_t>(static_cast<const char*>(eof) - bytes.data()));
  return bytes;
}

bool marksUtf8(std::string_view bytes, Encodings encodings) {
  return encodings == Encodings::Windows1250OrMarkedUtf8 && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// The text of the bytes when they are UTF-8 as they stand (ASCII in either encoding,
// or well-formed marked UTF-8): then no copy is made.
bool readsAsItStands(std::string_view& bytes, Encodings encodings, Encoding& encoding) {
  if (marksUtf8(bytes, encodings)) {
    encoding = Encoding::Utf8;
    bytes.remove_prefix(kByteOrderMark.size());
    return IsWellFormedUtf8(bytes);
  }
  encoding = Encoding::Windows1250;
  return IsAscii(bytes);
}

String decode(std::string_view bytes, Encoding encoding) {
  return encoding == Encoding::Utf8 ? WellFormedUtf8(bytes) : Windows1250ToUtf8(bytes);
}

}  // namespace

LineReader::LineReader(const String& path, Encodings encodings, bool keepBytes) {
  const int fd = detail::OpenRegularForReading(path);
  size_t size = 0;
  try {
    content_ = detail::ReadAll(fd, path, size);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);  // read-only: nothing can be lost at close
  std::string_view text = untilEndMark({content_.get(), size});
  const bool asItStands = readsAsItStands(text, encodings, encoding_);
  if (keepBytes) {
    // Windows-1250 maps every byte to a character of its own and back.
    exact_ = asItStands || encoding_ == Encoding::Windows1250;
    fileText_ = text;
    kept_ = std::shared_ptr<const char[]>(content_.release());
  }
  if (asItStands) {
    lines_ = detail::LineCursor(text.data(), text.size());
    return;
  }
  decoded_ = decode(text, encoding_);
  content_.reset();
  lines_ = detail::LineCursor(decoded_.data(), decoded_.size());
}

namespace {

// A piece of a Windows-1250 file: small enough that it and its UTF-8 form stay in the
// cache while the form's lines are split.
constexpr size_t kDecodeChunk = 1 << 16;

// A Windows-1250 file decoded as it is read, a piece at a time, up to its first 0x1A,
// and split into lines in the same pass: the file's bytes are never all in
// memory beside their UTF-8 form. The room reserved for the text holds a file of one
// letter beyond ASCII in four bytes, as Czech text is; a text that needs more grows
// (without a copy: the room is moved, not its pages). The room is kept modest, since a
// system that counts address space strictly refuses more than it can back, and pages
// not filled are never touched.
TextLines readWindows1250(int fd, const String& path, size_t fileSize) {
  TextLines::Builder text(fileSize + fileSize / 4 + 64);
  std::unique_ptr<char[]> chunk(new char[kDecodeChunk]);
  std::unique_ptr<std::uint32_t[]> starts(new std::uint32_t[kDecodeChunk + 2]);
  size_t offset = 0;
  bool crBefore = false;  // the last piece ended with a CR
  for (;;) {
    ssize_t n;
    do n = ::pread(fd, chunk.get(), kDecodeChunk, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    if (n < 0) detail::Fail(errno, path);
    if (n == 0) break;
    offset += static_cast<size_t>(n);
    const std::string_view part{chunk.get(), static_cast<size_t>(n)};
    const size_t roomSize = 3 * part.size() + 16;
    char* room = text.Room(roomSize);
    const DecodedLines d = Windows1250LinesAt(part, room, roomSize, text.Size(), starts.get(), kDecodeChunk + 2);
    text.Added(static_cast<size_t>(d.end - room), starts.get(), d.starts, d.loneCr || (crBefore && part[0] != '\n'),
               d.endMark);
    crBefore = d.lastCr;
    if (d.endMark) break;  // what follows the mark is not text
  }
  return text.Finish();
}

}  // namespace

TextLines ReadTextLines(const String& path, Encodings encodings, Encoding* encoding) {
  const int fd = detail::OpenRegularForReading(path);
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }  // read-only: nothing can be lost at close
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) detail::Fail(errno, path);
  // The first bytes tell the encoding: only the mark makes a file UTF-8.
  char head[3];
  ssize_t got;
  do got = ::pread(fd, head, sizeof head, 0);
  while (got < 0 && errno == EINTR);
  if (got < 0) detail::Fail(errno, path);
  if (!marksUtf8({head, static_cast<size_t>(got)}, encodings)) {
    if (encoding) *encoding = Encoding::Windows1250;
    return readWindows1250(fd, path, static_cast<size_t>(st.st_size));
  }
  size_t size = 0;
  std::unique_ptr<char[]> content = detail::ReadAll(fd, path, size);
  if (marksUtf8({content.get(), size}, encodings)) {
    // Checked while split, in one pass.
    TextLines lines;
    if (TextLines::SplitWellFormed(content, content.get() + kByteOrderMark.size(), size - kByteOrderMark.size(),
                                   lines)) {
      if (encoding) *encoding = Encoding::Utf8;
      return lines;
    }
  }
  // A file with an end mark or not well-formed, or one changed since its first bytes were
  // read: as the line reader reads it.
  std::string_view text = untilEndMark({content.get(), size});
  Encoding e;
  const bool asItStands = readsAsItStands(text, encodings, e);
  if (encoding) *encoding = e;
  if (asItStands) {
    char* start = content.get() + (text.data() - content.get());
    return TextLines(std::move(content), start, text.size());
  }
  String decoded = decode(text, e);
  content.reset();
  return TextLines(std::move(decoded));
}

String DecodeFileText(std::string_view bytes, Encodings encodings, Encoding* encoding) {
  std::string_view text = untilEndMark(bytes);
  Encoding e;
  String out = readsAsItStands(text, encodings, e) ? String(text) : decode(text, e);
  if (encoding) *encoding = e;
  return out;
}

std::vector<String> SplitLines(const std::string& text) {
  detail::LineCursor lines(text.data(), text.size());
  std::vector<String> out;
  out.reserve(lines.LinesLeftBound());
  while (!lines.AtEnd()) out.emplace_back(lines.Next());
  return out;
}

}  // namespace rtl
