// Writing line files, each line ended by CR LF, from UTF-8 text: in Windows-1250, or
// in UTF-8 after the byte order mark EF BB BF.
//
// A LineWriter replaces a file's whole content safely: the lines go to a temporary
// file in the same folder (".vokabo-XXXXXX.tmp"), which Commit() syncs and renames
// over the old file, then syncs the folder. Until then, and whenever anything fails,
// the old file stays untouched; a writer destroyed without Commit() removes its
// temporary file and leaves the old content, never an empty file.
//
// A writer holds the exclusive lock of its temporary file while it exists, so a
// temporary file whose lock is free belongs to a writer that is gone (killed, or the
// machine stopped): each writer first removes those of its folder. A running writer's
// temporary file is never touched.
//
// An existing target is locked exclusively from construction on (waiting up to two
// seconds for another writer, then "I/O error 32"), so two writers of one file run one
// after the other. Only regular files are written: a symbolic link, a FIFO or a device
// is refused with "File access denied" before anything is changed. The new file gets
// the old one's permissions (and, where allowed, owner and group). A file with several
// hard links becomes a file of its own: the other names keep the old content.
#pragma once

#include <string>

#include <string_view>

#include "platform/rtl/LineReader.h"
#include "platform/rtl/Strings.h"

namespace rtl {

class LineWriter {
 public:
  enum class Target { MayBeNew, MustExist };
  LineWriter(const String& path, Target target, Encoding encoding = Encoding::Windows1250);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // The target's current bytes (empty when it does not exist), read under the lock.
  std::string ReadCurrent();

  // The line in the writer's encoding; in Windows-1250, a text the code page can't hold
  // fails with "Invalid filename" (no name or word of such a file can be it).
  void WriteLine(std::string_view text);
  // The same, but false and nothing written when Windows-1250 can't hold the text.
  [[nodiscard]] bool TryWriteLine(std::string_view text);
  // Drops everything written so far and starts again in the other encoding.
  void Restart(Encoding encoding);
  // Puts the new content in place; throws EInOutError when that can't be done or made
  // durable (a failed sync of the folder included).
  void Commit();

 private:
  void Flush();
  void Discard() noexcept;
  String path_;
  String tempPath_;
  int targetFd_ = -1;
  int tempFd_ = -1;
  std::string out_;
  Encoding encoding_;
  unsigned mode_ = 0;
  unsigned owner_ = 0, group_ = 0;
  bool keepOwner_ = false;
};

// Leaves the file in place with zero length, creating it when it is missing; the same
// refusals and lock as a LineWriter's.
void TruncateFile(const String& path);

}  // namespace rtl
