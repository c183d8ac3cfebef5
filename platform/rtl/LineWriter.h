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
// machine stopped): each writer first removes those of its folder. Only what a writer
// makes is removed: a regular file named exactly ".vokabo-" + the six letters and
// digits of a generated name + ".tmp", last written more than a few seconds ago, with
// one link and a free lock. A running writer's temporary file is never touched.
//
// An existing target is locked exclusively from construction on (waiting up to two
// seconds for another writer, then "I/O error 32"), so two writers of one file run one
// after the other. Only regular files are written: a symbolic link, a FIFO or a device
// is refused with "File access denied" before anything is changed. The new file gets
// the old one's permissions (and, where allowed, owner and group). A file with several
// hard links becomes a file of its own: the other names keep the old content.
#pragma once

#include <functional>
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
  // Lines already ended by CR LF, as one text (a last piece without a break is written
  // as it stands): the same bytes as writing each line, converted in blocks rather
  // than line by line. False as TryWriteLine is, and then nothing of it is written.
  [[nodiscard]] bool TryWriteLines(std::string_view text);
  // Lines each ended by LF (a CR before it is part of the break, and a last piece
  // without one is a line too), written with CR LF breaks: the same bytes as writing
  // each line, converted in blocks. False as TryWriteLine is, and then nothing of it is
  // written.
  [[nodiscard]] bool TryWriteLfLines(std::string_view text);
  // Bytes already in the writer's encoding with CR LF breaks (as writing lines makes
  // them), written as they stand.
  void WriteEncoded(std::string_view bytes);
  Encoding CurrentEncoding() const { return encoding_; }
  // Drops everything written so far and starts again in the other encoding.
  void Restart(Encoding encoding);
  // Makes the new content durable in the temporary file, without putting it in place
  // yet; nothing more may be written. Commit() does this first when it was not done, so
  // a caller that changes two files prepares both before it puts either in place.
  void Prepare();
  // Puts the new content in place; throws EInOutError when that can't be done or made
  // durable (a failed sync of the folder included).
  void Commit();
  // Puts the new content in place under a path where no file may be yet (a file that
  // appeared meanwhile fails it and stays as it is). Until the writer is destroyed the
  // temporary file keeps its name too, as a second link to the new file and with its
  // lock held: a writer killed before it is done so leaves a mark of the file it made,
  // which RemoveAbandonedNewFiles finds. Where the file system has no hard links the
  // file is renamed into place and leaves no mark.
  void CommitNew();
  // Whether the new content went into place (also when a later step failed).
  bool Placed() const { return placed_; }
  // After CommitNew: removes the new file again, as long as the path still names it.
  void Withdraw() noexcept;

 private:
  void Flush();
  bool WriteBlocks(std::string_view text, bool lfBreaks);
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
  bool prepared_ = false;
  bool placed_ = false;
};

// Replaces the file's content with nothing, creating it when it is missing: an empty
// LineWriter committed, so the same refusals and lock, and other hard links of the old
// file keep their content.
void WriteEmptyFile(const String& path);

// Removes the temporary files of writers that are gone from the folder, as every
// writer does first: only files named exactly as a writer names them, untouched for a
// few seconds, with one link and a free lock. For others that write a file in the same
// way (a temporary file of that pattern, locked while it is written, renamed into
// place). Best effort.
void RemoveAbandonedTemporaries(const String& folder);
// The name a writer's temporary file is made from in `folder`: six X for mkostemps
// before a suffix of kTemporarySuffixLength bytes.
String TemporaryTemplate(const String& folder);
constexpr int kTemporarySuffixLength = 4;

// Files that writers killed between CommitNew() and their end left in the folder: for
// each mark whose writer is gone, the file it names is removed unless keep(path) says
// otherwise, and the mark goes. Best effort, like the removal of temporary files.
void RemoveAbandonedNewFiles(const String& folder, const std::function<bool(const String& path)>& keep);

}  // namespace rtl
