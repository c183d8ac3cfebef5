// Line files: 8-bit text, lines ended by CR LF when written.
//
// Reading takes a line to end at LF or CR LF; a CR not followed by LF is dropped
// (A B CR C D LF reads as "ABCD"), except as the very last byte of the file, where it
// ends the line and one more, empty, line follows. A 0x1A byte ends the file. The
// last line need not end with a line break. Reading at end of file is no error: every
// further line is empty. Lines may be of any length.
//
// Sharing: a reader holds a shared lock, a writer an exclusive one, both taken without
// waiting; a refused lock is the sharing-violation error (I/O error 32).
// Every open, read, write and close is checked and throws EInOutError.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace rtl {

// The platform's I/O code for an errno value met while working on path.
int IOCodeFromErrno(int err, const AnsiString& path);

// Splits bytes into lines by the reading rules above. The source is pulled in chunks.
class LineReader {
 public:
  // Fills buf with up to capacity bytes; returns 0 at the end. May throw.
  using Source = std::function<size_t(char* buf, size_t capacity)>;
  explicit LineReader(Source source);
  bool Eof();
  void ReadLine(AnsiString& line);
  AnsiString ReadLine() {
    AnsiString line;
    ReadLine(line);
    return line;
  }

 private:
  bool Refill();
  Source source_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;
  bool pendingEmptyLine_ = false;
};

// All lines of an in-memory text, by the same rules.
std::vector<AnsiString> SplitLines(const std::string& bytes);

class TextFile {
 public:
  enum class Mode {
    Read,    // existing file, shared lock
    Write,   // created or truncated, exclusive lock
    Append,  // existing file, read and write access, exclusive lock, writing at its end
  };
  TextFile(const AnsiString& path, Mode mode);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Eof() { return reader_.Eof(); }
  void ReadLine(AnsiString& line) { reader_.ReadLine(line); }
  AnsiString ReadLine() { return reader_.ReadLine(); }
  void Write(const AnsiString& text);
  void WriteLine(const AnsiString& text);
  void Close();

 private:
  void Flush();
  AnsiString path_;
  int fd_ = -1;
  std::string out_;
  LineReader reader_;
};

// Replaces a file's whole content safely: the new content goes to a temporary file in
// the same folder, which is flushed, synced and renamed over the old file only by
// Commit(). Until then, and whenever anything fails, the old file stays untouched and
// the temporary file is removed. The target is locked exclusively from construction
// on; the new file gets the old one's permissions.
class ReplacementFile {
 public:
  enum class Target { MayBeNew, MustExist };
  ReplacementFile(const AnsiString& path, Target target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The target's current bytes (empty when it does not exist), read under the lock.
  std::string ReadCurrent();
  void Write(const AnsiString& text);
  void WriteLine(const AnsiString& text);
  void Commit();

 private:
  void Flush();
  void Discard() noexcept;
  AnsiString path_;
  AnsiString tempPath_;
  int targetFd_ = -1;
  int tempFd_ = -1;
  unsigned mode_ = 0;
  std::string out_;
};

}  // namespace rtl
