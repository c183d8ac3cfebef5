// Reading line files, read whole when the file is opened and closed at once, then
// handed out line by line as UTF-8 text. A file is Windows-1250, or UTF-8 when it may be
// and begins with the byte order mark EF BB BF (which is not part of the first line):
// only the mark decides, since a Windows-1250 text is often well-formed UTF-8 as well.
// A byte of a marked file that is not well-formed UTF-8 reads as U+FFFD.
//
// A line ends at LF or CR LF; a CR not followed by LF is dropped (A B CR C D LF reads
// as "ABCD"); as the very last byte of the file it gives one more line, which is
// empty. A 0x1A byte ends the file. The last line need not end with a line break.
// Reading at end of file is no error: every further line is empty. Lines may be of
// any length.
//
// A reader takes no lock: every rewrite of a file is the rename of a complete new one,
// so a reader sees the old content or the new, never a half-written file. Only regular
// files are read: a FIFO or a device is refused with "File access denied" at once
// (reading one would freeze the program); symbolic links are followed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/TextLines.h"
#include "platform/rtl/detail/LineScan.h"

namespace rtl {

enum class Encoding { Windows1250, Utf8 };
// What a file may be: Windows-1250 alone (the catalogue), or either (a dictionary).
enum class Encodings { Windows1250, Windows1250OrMarkedUtf8 };

class LineReader {
 public:
  // Throws EInOutError when the file can't be opened or read. With `keepBytes`, the
  // file's own bytes stay in memory beside the text too (FileText).
  explicit LineReader(const String& path, Encodings encodings = Encodings::Windows1250, bool keepBytes = false);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Eof() const { return lines_.AtEnd(); }
  // The next line, valid until the next one is taken; empty at end of file.
  std::string_view NextLine() { return lines_.Next(); }
  String ReadLine() { return String(lines_.Next()); }
  // At most this many lines are left: a bound for reserving room.
  size_t LinesLeftBound() const { return lines_.LinesLeftBound(); }
  size_t BytesLeftBound() const { return lines_.BytesLeft(); }
  // The encoding the file was read in.
  Encoding FileEncoding() const { return encoding_; }
  // Kept by a reader made with `keepBytes` (else empty): the file's text in its own
  // encoding, after the mark and before a 0x1A, owned by FileBytes(); and whether each
  // line of it reads as its bytes say (false when malformed UTF-8 was replaced).
  std::string_view FileText() const { return fileText_; }
  std::shared_ptr<const char[]> FileBytes() const { return kept_; }
  bool FileTextExact() const { return exact_; }

 private:
  std::unique_ptr<char[]> content_;
  std::shared_ptr<const char[]> kept_;
  std::string_view fileText_;
  bool exact_ = false;
  String decoded_;  // the text as UTF-8, when the file's bytes are not that already
  Encoding encoding_ = Encoding::Windows1250;
  detail::LineCursor lines_;
};

// A whole file's lines at once, read and converted as the reader does, held as one
// text with an offset per line (no string per line). `encoding`, when given, is set to
// the file's encoding.
TextLines ReadTextLines(const String& path, Encodings encodings = Encodings::Windows1250, Encoding* encoding = nullptr);

// All lines of a text held in memory, by the same rules (no conversion).
std::vector<String> SplitLines(const std::string& text);
// The UTF-8 text of a file's bytes, as the reader makes it.
String DecodeFileText(std::string_view bytes, Encodings encodings, Encoding* encoding = nullptr);

}  // namespace rtl
