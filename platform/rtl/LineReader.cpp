#include "platform/rtl/LineReader.h"

#include <unistd.h>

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

LineReader::LineReader(const String& path, Encodings encodings) {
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
  if (readsAsItStands(text, encodings, encoding_)) {
    lines_ = detail::LineCursor(text.data(), text.size());
    return;
  }
  decoded_ = decode(text, encoding_);
  content_.reset();
  lines_ = detail::LineCursor(decoded_.data(), decoded_.size());
}

TextLines ReadTextLines(const String& path, Encodings encodings, Encoding* encoding) {
  const int fd = detail::OpenRegularForReading(path);
  size_t size = 0;
  std::unique_ptr<char[]> content;
  try {
    content = detail::ReadAll(fd, path, size);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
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
