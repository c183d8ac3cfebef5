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

constexpr size_t kDecodeChunk = 1 << 20;

// A Windows-1250 file decoded as it is read, a megabyte at a time, up to its first
// 0x1A: the file's bytes are never all in memory beside their UTF-8 form, so the peak
// is the text and a megabyte. The room reserved for the text holds a file of one
// letter beyond ASCII in four bytes, as Czech text is, and the three megabytes the
// decoding of a megabyte may take at the end; a text that needs more grows. The room
// is kept modest, since a system that counts address space strictly refuses more than
// it can back, and pages not filled are never touched. `first` holds the bytes read
// already from the start.
String decodeWindows1250While(int fd, const String& path, std::string_view first, size_t fileSize) {
  String out;
  out.reserve(fileSize + fileSize / 4 + 3 * kDecodeChunk + 4);
  std::unique_ptr<char[]> chunk(new char[kDecodeChunk]);
  std::string_view bytes = first;
  size_t offset = first.size();
  for (;;) {
    const std::string_view part = untilEndMark(bytes);
    AppendWindows1250AsUtf8(part, out);
    if (part.size() < bytes.size()) break;  // the end mark
    ssize_t n;
    do n = ::pread(fd, chunk.get(), kDecodeChunk, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    if (n < 0) detail::Fail(errno, path);
    if (n == 0) break;
    offset += static_cast<size_t>(n);
    bytes = {chunk.get(), static_cast<size_t>(n)};
  }
  return out;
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
    return TextLines(
        decodeWindows1250While(fd, path, {head, static_cast<size_t>(got)}, static_cast<size_t>(st.st_size)));
  }
  size_t size = 0;
  std::unique_ptr<char[]> content = detail::ReadAll(fd, path, size);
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
