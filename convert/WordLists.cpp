/*
 * Loads a word-list file whole into memory, tells its format by name or extension, and sends
 * reading and writing to the KVTML or the text code. ReadTexts gives the words as two joined
 * texts, and Read splits those into separate words with a line number for each pair. Both writers
 * share one dispatcher and differ in where the bytes go: into a returned string or to the caller's
 * function. Reading faults are thrown as EFileFault, whose message starts with the file and, where
 * known, the line.
 */
#include "convert/WordLists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "convert/Detail.h"

namespace convert {

// An error without a phrase of its own is still reported by number: 16 gives "chyba systému 16".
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
    case ENAMETOOLONG: return "název souboru je delší, než systém souborů unese";
    case ELOOP: return "příliš mnoho symbolických odkazů";
    case EMFILE:
    case ENFILE: return "otevřeno příliš mnoho souborů";
    case EIO: return "chyba čtení nebo zápisu na disku";
    default: return "chyba systému " + std::to_string(error);
  }
}

namespace {

// What a file that is no regular file is, for its refusal.
String kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "je to složka";
  if (S_ISFIFO(mode)) return "je to roura (FIFO), ne obyčejný soubor";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "je to zařízení, ne obyčejný soubor";
  if (S_ISSOCK(mode)) return "je to socket, ne obyčejný soubor";
  return "není to obyčejný soubor";
}

// The limit is spelled out in the message, so the wording has to follow any change of
// kLargestFile.
String tooLarge() { return "soubor je větší než 2 GiB, a tak velký seznam slov nebývá"; }

}  // namespace

// `path` is what gets opened, while `file` serves only to name the file in messages.
FileBytes ReadFileBytes(const String& path, const String& file) {
  // Not blocking at the open: a FIFO without a writer would wait for one for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw EFileFault(file, 0, "soubor nelze otevřít: " + SystemErrorText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(fd);
    throw EFileFault(file, 0, "soubor nelze otevřít: " + SystemErrorText(error));
  }
  // Opening a directory for reading succeeds, so a directory is refused here and not by the failed
  // open above.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EFileFault(file, 0, "soubor nelze číst: " + kindOf(st.st_mode));
  }
  if (size_t(st.st_size) > kLargestFile) {
    ::close(fd);
    throw EFileFault(file, 0, tooLarge());
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // Room for the size the file has, and more when it grows meanwhile (it is read on to
  // its end, or past the largest size); the room is not cleared first, as the file's
  // bytes fill it.
  size_t room = st.st_size > 0 ? size_t(st.st_size) + 1 : size_t(1) << 16;
  std::unique_ptr<char[]> bytes(new char[room]);
  size_t filled = 0;
  for (;;) {
    // The size from fstat is only a snapshot, so the limit is tested again on the bytes really
    // read. A file of exactly kLargestFile bytes passes both tests.
    if (filled > kLargestFile) {
      ::close(fd);
      throw EFileFault(file, 0, tooLarge());
    }
    // The spare byte in `room` avoids a needless doubling: a 10-byte file gets 11, the first read
    // fills 10, and the next has room to return 0 and end the loop.
    if (filled == room) {
      std::unique_ptr<char[]> more(new char[2 * room]);
      std::memcpy(more.get(), bytes.get(), filled);
      bytes = std::move(more);
      room *= 2;
    }
    const ssize_t got = ::read(fd, bytes.get() + filled, room - filled);
    // A signal came before any byte was read; `filled` is unchanged, so the same read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw EFileFault(file, 0, "soubor nelze přečíst: " + SystemErrorText(error));
    }
    // A read may return less than asked for, so only 0 means the end of the file.
    if (got == 0) break;
    filled += size_t(got);
  }
  ::close(fd);
  return FileBytes(std::move(bytes), filled);
}

std::optional<Format> FormatNamed(std::string_view name) {
  const String n = detail::AsciiLower(name);
  if (n == "csv") return Format::Csv;
  if (n == "tsv" || n == "txt") return Format::Tab;
  if (n == "kvtml") return Format::Kvtml;
  return std::nullopt;
}

// Only the last path component counts: "a.csv/words" has no format, and "b.old.TSV" is Tab. A name
// whose only dot is its first character, such as ".csv", has no extension.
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

WordTexts ReadTexts(std::string_view bytes, const String& file, const ReadOptions& options, const PairCheck& check) {
  return options.format == Format::Kvtml ? detail::ReadKvtml(bytes, file, options, check)
                                         : detail::ReadText(bytes, file, options, check);
}

WordList Read(std::string_view bytes, const String& file, const ReadOptions& options) {
  WordList list;
  // The pair check is used here just to collect line numbers, so that lines[i] belongs to the i-th
  // word of both lists; the words themselves are split out afterwards.
  WordTexts texts = ReadTexts(bytes, file, options, [&list](std::string_view, std::string_view, const PairLine& line) {
    list.lines.push_back(line());
  });
  for (const auto& [text, words] : {std::pair{&texts.words1, &list.words1}, std::pair{&texts.words2, &list.words2}}) {
    words->reserve(texts.pairs);
    detail::WordSource source{std::string_view(*text)};
    for (std::string_view word; source.Next(word);) words->emplace_back(word);
  }
  list.language1 = std::move(texts.language1);
  list.language2 = std::move(texts.language2);
  list.languageLine = texts.languageLine;
  list.encoding = std::move(texts.encoding);
  list.separator = texts.separator;
  list.replaced = texts.replaced;
  return list;
}

namespace {

// The title reaches only KVTML; the text formats have no place for it.
size_t write(detail::Sources sources, Format format, const String& title, detail::Output& out) {
  return format == Format::Kvtml ? detail::WriteKvtml(sources, title, out) : detail::WriteText(sources, format, out);
}

}  // namespace

std::string Write(const Lists& lists, Format format, const String& title) {
  std::string bytes;
  // `put` holds a reference to `bytes`, which is complete only once the writer has flushed `out`;
  // WriteText does so before it returns.
  const PutBytes put = [&bytes](std::string_view piece) { bytes += piece; };
  detail::Output out(put);
  write({lists.language1, detail::WordSource(lists.words1), lists.language2, detail::WordSource(lists.words2)}, format,
        title, out);
  return bytes;
}

// Returns the writer's count of rows, which for CSV leaves out the leading row of language names.
size_t WriteTexts(const TextLists& lists, Format format, const String& title, const PutBytes& put) {
  detail::Output out(put);
  return write({lists.language1, detail::WordSource(lists.words1), lists.language2, detail::WordSource(lists.words2)},
               format, title, out);
}

}  // namespace convert
