#include "convert/WordLists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "convert/Detail.h"

namespace convert {

String SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM: return "přístup odepřen";
    case EISDIR: return "je to složka";
    case ENOTDIR: return "část cesty není složka";
    case ENOSPC: return "na disku není místo";
    case EROFS: return "systém souborů je jen pro čtení";
    case EDQUOT: return "překročena kvóta disku";
    default: return "chyba systému " + std::to_string(error);
  }
}

std::string ReadFileBytes(const String& path, const String& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileFault(file, 0, "soubor nelze otevřít: " + SystemErrorText(errno));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFileFault(file, 0, "soubor nelze otevřít: " + SystemErrorText(EISDIR));
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(size_t(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw EFileFault(file, 0, "soubor nelze přečíst: " + SystemErrorText(error));
    }
    if (got == 0) break;
    bytes.append(buffer, size_t(got));
  }
  ::close(fd);
  return bytes;
}

std::optional<Format> FormatNamed(std::string_view name) {
  const String n = detail::AsciiLower(name);
  if (n == "csv") return Format::Csv;
  if (n == "tsv" || n == "txt") return Format::Tab;
  if (n == "kvtml") return Format::Kvtml;
  return std::nullopt;
}

std::optional<Format> FormatOfFile(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return FormatNamed(name.substr(dot + 1));
}

String FormatName(Format format) {
  switch (format) {
    case Format::Csv: return "CSV";
    case Format::Tab: return "text s tabulátory";
    case Format::Kvtml: return "KVTML";
  }
  return {};
}

EFileFault::EFileFault(const String& file, long line, const String& message)
    : rtl::Exception(file + (line > 0 ? ":" + std::to_string(line) : String()) + ": " + message), line_(line) {}

WordList Read(std::string_view bytes, const String& file, const ReadOptions& options) {
  return options.format == Format::Kvtml ? detail::ReadKvtml(bytes, file, options)
                                         : detail::ReadText(bytes, file, options);
}

std::string Write(const Lists& lists, Format format, const String& title) {
  return format == Format::Kvtml ? detail::WriteKvtml(lists, title) : detail::WriteText(lists, format);
}

}  // namespace convert
