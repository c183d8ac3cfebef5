#include "platform/rtl/LineReader.h"

#include <unistd.h>

#include "platform/rtl/detail/FileOps.h"

namespace rtl {

LineReader::LineReader(const String& path) {
  const int fd = detail::OpenRegularForReading(path);
  size_t size = 0;
  try {
    content_ = detail::ReadAll(fd, path, size);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);  // read-only: nothing can be lost at close
  lines_ = detail::LineCursor(content_.get(), size);
}

std::vector<String> SplitLines(const std::string& bytes) {
  detail::LineCursor lines(bytes.data(), bytes.size());
  std::vector<String> out;
  out.reserve(lines.LinesLeftBound());
  while (!lines.AtEnd()) out.emplace_back(lines.Next());
  return out;
}

}  // namespace rtl
