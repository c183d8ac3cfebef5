#include "trainer/AnswerLog.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Unicode.h"

namespace trainer {

namespace {

// The key's hash, fixed for good: the logs of every version must find their pairs. Each
// word is taken 8 bytes at a time as a little-endian number (the last piece padded with
// zero bytes), each piece scrambled and folded in; the lengths end each word, and the
// final mixing spreads every bit over all 64.
constexpr std::uint64_t kC1 = 0x87c37b91114253d5ULL, kC2 = 0x4cf5ad432745937fULL;

std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t LittleEndian(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

std::uint64_t Absorb(std::uint64_t h, std::string_view word) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  std::size_t n = word.size();
  for (; n > 0; p += 8, n -= std::min<std::size_t>(n, 8)) {
    std::uint64_t k = LittleEndian(p, std::min<std::size_t>(n, 8));
    k = Rotl(k * kC1, 31) * kC2;
    h = Rotl(h ^ k, 27) * 5 + 0x52dce729;
    if (n < 8) break;
  }
  return h ^ (static_cast<std::uint64_t>(word.size()) * kC2);
}

std::uint64_t Final(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

String ComposedWord(std::string_view word) { return rtl::SurelyComposed(word) ? String(word) : rtl::Composed(word); }

// Why a file of the log can't be used, as the learner is told it.
String Reason(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "chybí oprávnění k zápisu";
    case EROFS: return "disk je jen pro čtení";
    case ENOSPC:
    case EDQUOT: return "disk je plný";
    case ENOENT:
    case ENOTDIR: return "složka neexistuje";
    default: return "chyba systému " + rtl::IntToStr(err);
  }
}

String Problem(const String& path, int err) {
  return "Pokrok se neukládá: do souboru „" + path + "“ nelze zapisovat (" + Reason(err) +
         "). Opakovat můžete dál, odpovědi se ale nezapamatují.";
}

// mkdir -p with the folder for the learner alone.
int MakeFolders(const String& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const String part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == String::npos) return 0;
  }
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool Digits(std::string_view s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
int Number(std::string_view s, std::size_t from, std::size_t count) {
  int v = 0;
  for (std::size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void Two(String& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::uint64_t PairKey(std::string_view word1, std::string_view word2) {
  const String a = ComposedWord(word1), b = ComposedWord(word2);
  return Final(Absorb(Absorb(0x9e3779b97f4a7c15ULL, a), b));
}

String AnswerLog::Folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return String(state) + "/vokabo";  // a relative one is to be ignored
  const char* home = std::getenv("HOME");
  return String(home && home[0] ? home : "") + "/.local/state/vokabo";
}

AnswerLog::AnswerLog(const String& name, const String& folder) {
  // A "/" in either would name another folder: a name read from a shared catalogue
  // must not place the file anywhere but in the folder of logs.
  const auto escape = [](String text) {
    for (char& c : text)
      if (c == '/') c = '%';
    return text;
  };
  const String escaped = escape(folder), ownName = escape(name);
  String file = ownName + " @ " + escaped + ".log";
  // A file name has at most 255 bytes: a long one keeps the name's beginning and the
  // folder's end, whole characters of each, and a hash of both in full, so that two
  // long names that begin alike still have a log each.
  constexpr std::size_t kMaxName = 255;
  if (file.size() > kMaxName) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(PairKey(name, folder)));
    const auto whole = [](std::string_view text, std::size_t at) {  // back to a character's first byte
      while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
      return at;
    };
    const std::size_t keep = 100;
    const String head = ownName.substr(0, whole(ownName, std::min(keep, ownName.size())));
    const std::size_t from = escaped.size() > keep ? escaped.size() - keep : 0;
    std::size_t start = from;
    while (start < escaped.size() && (static_cast<unsigned char>(escaped[start]) & 0xC0) == 0x80) ++start;
    file = head + (head.size() < ownName.size() ? "…" : "") + " @ …" + escaped.substr(start) + " " + hash + ".log";
  }
  path_ = Folder() + "/" + file;
  header_ = "# Vokabo 3.0: odpovědi v opakování slovníku „" + name + "“ ze složky " + folder +
            ". Smazáním souboru začnete s tímto slovníkem znovu.\n";
}

AnswerLog AnswerLog::ForDictionary(const String& name) {
  char resolved[PATH_MAX];
  String folder;
  if (::realpath("slovnik", resolved)) {
    folder = resolved;
  } else {
    char cwd[PATH_MAX];
    folder = String(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/slovnik";
  }
  return AnswerLog(name, folder);
}

String AnswerLog::FormatLine(const LoggedAnswer& a, const Moment& when) {
  const std::int64_t local = when.unixSeconds + when.utcOffsetSeconds;
  const std::int64_t secondOfDay = local - static_cast<std::int64_t>(when.Day()) * 86400;
  const Date date = DateOfDay(when.Day());
  String line;
  line.reserve(64);
  line += rtl::IntToStr(date.year);
  line += '-';
  Two(line, date.month);
  line += '-';
  Two(line, date.day);
  line += ' ';
  Two(line, static_cast<int>(secondOfDay / 3600));
  line += ':';
  Two(line, static_cast<int>(secondOfDay / 60 % 60));
  line += ':';
  Two(line, static_cast<int>(secondOfDay % 60));
  const int offset = when.utcOffsetSeconds / 60;
  line += offset < 0 ? " -" : " +";
  Two(line, std::abs(offset) / 60);
  Two(line, std::abs(offset) % 60);
  line += ' ';
  static const char kHex[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) line += kHex[(a.key >> shift) & 15];
  line += ' ';
  line += static_cast<char>('1' + a.direction);
  line += ' ';
  line += static_cast<char>('0' + a.grade);
  line += ' ';
  line += rtl::IntToStr(a.place);
  line += '\n';
  return line;
}

std::optional<LoggedAnswer> AnswerLog::ParseLine(std::string_view s) {
  DayCache days;
  return ParseLine(s, days);
}

std::optional<LoggedAnswer> AnswerLog::ParseLine(std::string_view s, DayCache& days) {
  // "2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17": fixed up to the place.
  constexpr std::size_t kPlace = 47;  // where the place begins, after the fixed part
  if (s.size() < kPlace + 1 || s.size() > kPlace + 10) return std::nullopt;
  if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != ' ' ||
      (s[20] != '+' && s[20] != '-') || s[25] != ' ' || s[42] != ' ' || s[44] != ' ' || s[46] != ' ')
    return std::nullopt;
  if (!Digits(s, 11, 2) || !Digits(s, 14, 2) || !Digits(s, 17, 2) || !Digits(s, 21, 4)) return std::nullopt;
  LoggedAnswer a;
  // The lines of one day follow each other: its date is worked out once.
  if (days.date[0] != 0 && std::memcmp(s.data(), days.date, 10) == 0) {
    a.day = days.day;
  } else {
    if (!Digits(s, 0, 4) || !Digits(s, 5, 2) || !Digits(s, 8, 2)) return std::nullopt;
    const int month = Number(s, 5, 2), day = Number(s, 8, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    a.day = DayOfDate(Number(s, 0, 4), month, day);
    s.copy(days.date, 10);
    days.day = a.day;
  }
  std::uint64_t bad = 0;
  for (std::size_t i = 26; i < 42; ++i) {
    const int h = HexDigit(s[i]);
    bad |= static_cast<std::uint64_t>(h < 0);
    a.key = a.key << 4 | static_cast<std::uint64_t>(h & 15);
  }
  if (bad) return std::nullopt;
  if (s[43] != '1' && s[43] != '2') return std::nullopt;
  if (s[45] < '1' || s[45] > '4') return std::nullopt;
  if (!Digits(s, kPlace, s.size() - kPlace)) return std::nullopt;
  std::uint64_t place = 0;
  for (std::size_t i = kPlace; i < s.size(); ++i) place = place * 10 + static_cast<std::uint64_t>(s[i] - '0');
  if (place > UINT32_MAX) return std::nullopt;
  a.direction = static_cast<std::uint8_t>(s[43] - '1');
  a.grade = static_cast<std::uint8_t>(s[45] - '0');
  a.place = static_cast<std::uint32_t>(place);
  return a;
}

AnswerLogContents AnswerLog::Read() const {
  AnswerLogContents out;
  out.problem = Read([&out](const LoggedAnswer& a) { out.answers.push_back(a); });
  return out;
}

std::optional<String> AnswerLog::Read(const std::function<void(const LoggedAnswer&)>& take) const {
  Fd file{::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return Problem(path_, errno);
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Problem(path_, EACCES);
  // Read to the end as it stands now, a piece at a time; a line still being written by
  // another trainer is torn at the end and passed over.
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<char[]> buffer(new char[kPiece]);
  std::size_t kept = 0;  // the start of a line cut by the piece's end
  DayCache days;
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer.get() + kept, kPiece - kept);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Problem(path_, errno);
    if (n == 0) break;
    std::string_view rest(buffer.get(), kept + static_cast<std::size_t>(n));
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
      if (auto a = ParseLine(rest.substr(0, end), days)) take(*a);
    // A line longer than a piece is no answer: dropped.
    kept = rest.size() < kPiece ? rest.size() : 0;
    std::memmove(buffer.get(), rest.data(), kept);
  }
  return std::nullopt;
}

std::optional<String> AnswerLog::Append(const LoggedAnswer& answer, const Moment& when) const {
  if (const int err = MakeFolders(Folder())) return Problem(path_, err);
  Fd file{::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)};
  if (file.fd < 0) return Problem(path_, errno == ELOOP ? EACCES : errno);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Problem(path_, EACCES);
  String line = FormatLine(answer, when);
  char last = '\n';
  if (st.st_size == 0)
    line = header_ + line;
  else if (::pread(file.fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
    line = '\n' + line;  // after a torn line, a line of its own
  const ssize_t n = ::write(file.fd, line.data(), line.size());
  if (n < 0) return Problem(path_, errno);
  if (static_cast<std::size_t>(n) != line.size()) return Problem(path_, ENOSPC);
  return std::nullopt;
}

}  // namespace trainer
