#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "tests/support/IoCode.h"
#include "tests/support/Reference.h"
#include "tests/support/TempFolder.h"

using namespace rtl;
using testsupport::IoCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// The lines as the reader gives them, one by one; the file read whole into one text
// with an offset per line must give the same.
std::vector<String> readLines(const std::string& bytes) {
  WriteBytes("slovnik/f.txt", bytes);
  LineReader f("slovnik/f.txt");
  std::vector<String> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  EXPECT_EQ(ReadTextLines("slovnik/f.txt").ToVector(), lines) << "read whole";
  return lines;
}

using LineList = std::vector<String>;

}  // namespace

TEST(LineReading, ByteFixtures) {
  TempFolder dir;
  struct Row {
    const char* name;
    std::string bytes;
    LineList lines;
  } rows[] = {
      {"LF ends a line", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF ends a line", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"mixed line ends", "ab\r\ncd\nef\r\n", {"ab", "cd", "ef"}},
      {"lone CR in a line is dropped", "AB\rCD\n", {"ABCD"}},
      {"two CRs before LF", "AB\r\r\nC", {"AB", "C"}},
      {"lone CR as the last byte gives one more empty line", "AB\r\nC\r", {"AB", "C", ""}},
      {"lone CR as the last byte after a line break", "AB\r\n\r", {"AB", ""}},
      {"only a lone CR", "\r", {""}},
      {"0x1A ends the file mid-line", "AB\nC\x1a\x44\nE\n", {"AB", "C"}},
      {"0x1A at the start of a line", "AB\r\n\x1a\r\nCD\r\n", {"AB"}},
      {"0x1A right after a lone CR", "AB\r\x1a", {"AB", ""}},
      {"no final break", "ab\r\ncd", {"ab", "cd"}},
      {"empty file", "", {}},
      {"only a line break", "\r\n", {""}},
      {"empty lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
      {"Windows-1250 bytes read as their letters", std::string("\xE8\x9E\0x\n", 4) + "\n", {std::string("čž\0x", 6)}},
      {"a byte order mark is Windows-1250 text too", "\xEF\xBB\xBF\x61\x62\r\n", {"ď»żab"}},
  };
  for (const Row& r : rows) EXPECT_EQ(readLines(r.bytes), r.lines) << r.name;
}

// Every text of up to seven bytes from "a", CR, LF and 0x1A: the lines of one text with
// an offset per line are the lines the reader walks, with no rule missed in a corner.
TEST(LineReading, TextLinesFollowTheLineRulesInEveryShortText) {
  const char letters[] = {'a', '\r', '\n', '\x1a'};
  for (int length = 0; length <= 7; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 4;
    for (int c = 0; c < combinations; ++c) {
      std::string text;
      for (int i = 0, rest = c; i < length; ++i, rest /= 4) text += letters[rest % 4];
      const TextLines lines(text);
      ASSERT_EQ(lines.ToVector(), SplitLines(text)) << testing::PrintToString(text);
      ASSERT_EQ(SplitLines(text), reference::Lines(text)) << testing::PrintToString(text) << ", against the reference";
    }
  }
}

TEST(LineReading, TextLinesSlicesShareTheTextAndOutliveIt) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "\xEF\xBB\xBF\x41\r\nд\rом\r\n---\r\nB\nx");
  Encoding encoding = Encoding::Windows1250;
  TextLines part;
  {
    const TextLines all = ReadTextLines("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8, &encoding);
    EXPECT_EQ(all.ToVector(), (LineList{"A", "дом", "---", "B", "x"}));
    part = all.Slice(1, 4);
    EXPECT_EQ(all.Slice(4, 9).ToVector(), LineList{"x"}) << "a slice past the end is cut there";
    EXPECT_TRUE(all.Slice(7, 1).empty());
  }
  EXPECT_EQ(encoding, Encoding::Utf8);
  EXPECT_EQ(part.ToVector(), (LineList{"дом", "---", "B", "x"}));
  EXPECT_EQ(part.Slice(1, 2), TextLines("---\nB\n")) << "compared line by line, wherever the lines lie";
  EXPECT_FALSE(part.Slice(1, 2) == TextLines("---\nC\n"));
  WriteBytes("slovnik/f.txt", "ko\xE8ka\r\n\x8A");
  EXPECT_EQ(ReadTextLines("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8, &encoding).ToVector(),
            (LineList{"kočka", "Š"}));
  EXPECT_EQ(encoding, Encoding::Windows1250);
}

// Lines written as one text are the bytes of writing them one by one; a text that
// Windows-1250 can't hold, found after a block of it was written out already, leaves
// nothing of itself in the file.
TEST(LineWriting, LinesAsOneTextAndTheirRefusal) {
  TempFolder dir;
  std::string lines;
  for (int i = 0; i < 30000; ++i) lines += "ko\u010Dka " + std::to_string(i) + "\r\n";  // ~400 kB
  std::string expected;
  for (int i = 0; i < 30000; ++i) expected += "ko\xE8ka " + std::to_string(i) + "\r\n";
  {
    LineWriter w("slovnik/f.txt", LineWriter::Target::MayBeNew);
    w.WriteLine("first");
    EXPECT_TRUE(w.TryWriteLines(lines));
    EXPECT_FALSE(w.TryWriteLines(lines + "a\u00F1o\r\n")) << "ñ is not in the code page";
    EXPECT_FALSE(w.TryWriteLines("\u00F1" + lines));
    w.WriteLine("last");
    w.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "first\r\n" + expected + "last\r\n");
  {
    LineWriter w("slovnik/f.txt", LineWriter::Target::MayBeNew, Encoding::Utf8);
    EXPECT_TRUE(w.TryWriteLines(lines + "a\u00F1o\r\n"));
    w.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "\xEF\xBB\xBF" + lines + "a\u00F1o\r\n");
}

// Lines ended by LF are written with CR LF breaks, the same bytes as writing each line
// (split at each LF, a CR before it left out, a last piece without an LF a line too),
// whatever falls on the blocks' edges: a CR LF, a letter of two bytes, a line longer
// than a block.
TEST(LineWriting, LfLinesAreTheBytesOfWritingEachLine) {
  TempFolder dir;
  const std::string block(64 * 1024, 'x');
  const std::string rows[] = {
      "",
      "\n",
      "a",
      "a\nb",
      "a\r\nb\n",
      "\r\n\r\n",
      "a\rb\n",
      block.substr(1) + "\r\nnext\n",
      block.substr(2) + "\u010D\nnext",
      block + block + "\r\n" + block.substr(3) + "\u010D\u010D\n",
      std::string(200000, 'y') + "\n\u0160\n",
  };
  for (const Encoding encoding : {Encoding::Windows1250, Encoding::Utf8})
    for (const std::string& text : rows) {
      SCOPED_TRACE(testing::Message() << "length " << text.size() << (encoding == Encoding::Utf8 ? ", UTF-8" : ""));
      {
        LineWriter w("slovnik/each.txt", LineWriter::Target::MayBeNew, encoding);
        size_t start = 0;
        for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
          w.WriteLine(text.substr(start, lf - start - (lf > start && text[lf - 1] == '\r')));
        if (start < text.size()) w.WriteLine(text.substr(start));
        w.Commit();
      }
      {
        LineWriter w("slovnik/whole.txt", LineWriter::Target::MayBeNew, encoding);
        EXPECT_TRUE(w.TryWriteLfLines(text));
        w.Commit();
      }
      EXPECT_EQ(ReadBytes("slovnik/whole.txt"), ReadBytes("slovnik/each.txt"));
    }
  // A letter the code page can't hold, blocks after the start, leaves nothing written.
  {
    LineWriter w("slovnik/whole.txt", LineWriter::Target::MayBeNew);
    w.WriteLine("first");
    EXPECT_FALSE(w.TryWriteLfLines(block + "\n" + block + "\n" + block + "a\u00F1o\n"));
    w.WriteLine("last");
    w.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/whole.txt"), "first\r\nlast\r\n");
}

// A file of letters that take three bytes each in UTF-8 ("€" is 0x80) outgrows the room
// the decoding reserves for Czech text, and is read whole all the same.
TEST(LineReading, AWindows1250FileOfLongLettersIsReadWhole) {
  TempFolder dir;
  const std::string line = std::string(98, '\x80') + "\r\n";
  std::string bytes;
  for (int i = 0; i < 60000; ++i) bytes += line;  // 6 MB, 18 MB as UTF-8
  WriteBytes("slovnik/f.txt", bytes + "end");
  const TextLines lines = ReadTextLines("slovnik/f.txt");
  ASSERT_EQ(lines.size(), 60001u);
  std::string euros;
  for (int i = 0; i < 98; ++i) euros += "\u20AC";
  EXPECT_EQ(lines[0], euros);
  EXPECT_EQ(lines[59999], euros);
  EXPECT_EQ(lines[60000], "end");
}

TEST(LineReading, LinesOfAMegabyte) {
  TempFolder dir;
  std::string big(1 << 20, 'x');
  big[70000] = '\r';  // a lone CR straddling nothing in particular, dropped
  LineList lines = readLines(big + "\r\n" + big + "\r");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), big.size() - 1);
  EXPECT_EQ(lines[0].find('\r'), std::string::npos);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], "");
  // A CR LF right at a 16-byte boundary of the scan still ends one line.
  std::string split(65535, 'y');
  EXPECT_EQ(readLines(split + "\r\nz"), (LineList{split, "z"}));
}

TEST(LineReading, AtEndOfFileEveryLineIsEmpty) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "only\r\n");
  LineReader f("slovnik/f.txt");
  EXPECT_EQ(f.ReadLine(), "only");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_TRUE(f.Eof());
}

TEST(LineWriting, CrLfAfterEveryLineAndTruncation) {
  TempFolder dir;
  {
    LineWriter f("slovnik/f.txt", LineWriter::Target::MayBeNew);
    f.WriteLine("jedna");
    f.WriteLine("");
    f.WriteLine("dva");
    f.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "jedna\r\n\r\ndva\r\n");
  WriteEmptyFile("slovnik/f.txt");
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "");
  WriteEmptyFile("slovnik/new.txt");  // created when missing
  EXPECT_EQ(ReadBytes("slovnik/new.txt"), "");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt new.txt");
}

TEST(FileErrors, CodesAndTexts) {
  struct Row {
    int code;
    const char* text;
  } rows[] = {{2, "File not found"},
              {3, "Invalid filename"},
              {4, "Too many open files"},
              {5, "File access denied"},
              {100, "Read beyond end of file"},
              {101, "Disk full"},
              {106, "Invalid numeric input"},
              {32, "I/O error 32"},
              {112, "I/O error 112"}};
  for (const Row& r : rows) EXPECT_EQ(EInOutError(r.code).Message(), r.text);
}

TEST(FileErrors, MissingFileAndMissingFolder) {
  TempFolder dir;
  EXPECT_EQ(IoCodeOf([] { LineReader f("slovnik/none.slv"); }), 2);
  EXPECT_EQ(IoCodeOf([] { LineWriter f("slovnik/none.slv", LineWriter::Target::MustExist); }), 2);
  EXPECT_EQ(IoCodeOf([] { LineReader f("missing/none.slv"); }), 3);
  EXPECT_EQ(IoCodeOf([] { WriteEmptyFile("missing/none.slv"); }), 3);
  EXPECT_EQ(IoCodeOf([] { LineWriter f("missing/none.slv", LineWriter::Target::MayBeNew); }), 3);
  EXPECT_EQ(IoCodeOf([] { WriteEmptyFile("slovnik"); }), 5);
  EXPECT_EQ(IoCodeOf([] { LineReader f("slovnik"); }), 5);
}

TEST(FileErrors, NoReadPermission) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "x\r\n");
  ::chmod("slovnik/f.txt", 0);
  const int code =
      testsupport::AsOrdinaryUser(dir.Path(), [] { return IoCodeOf([] { LineReader f("slovnik/f.txt"); }); });
  if (code < 0) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(code, 5);
}

TEST(FileErrors, AReadOnlyFileIsNotReplaced) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  ::chmod("slovnik/f.txt", 0444);
  ::chmod("slovnik", 0777);
  const int code = testsupport::AsOrdinaryUser(dir.Path(), [] {
    return IoCodeOf([] {
      LineWriter f("slovnik/f.txt", LineWriter::Target::MayBeNew);
      f.WriteLine("new");
      f.Commit();
    });
  });
  if (code < 0) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(code, 5);
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "old\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt");
}

TEST(FileErrors, TooManyOpenFiles) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "x\r\n");
  pid_t pid = ::fork();
  if (pid == 0) {
    // In a child, so that using up the descriptors does not reach the other tests.
    struct rlimit limit {
      16, 16
    };
    ::setrlimit(RLIMIT_NOFILE, &limit);
    while (::dup(0) >= 0) {
    }
    ::_exit(IoCodeOf([] { LineReader f("slovnik/f.txt"); }));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(Replacement, CommitReplacesAndKeepsPermissions) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  ::chmod("slovnik/f.txt", 0640);
  {
    LineWriter f("slovnik/f.txt", LineWriter::Target::MustExist);
    EXPECT_EQ(f.ReadCurrent(), "old\r\n");
    f.WriteLine("new");
    EXPECT_EQ(ReadBytes("slovnik/f.txt"), "old\r\n");  // untouched until the commit
    f.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "new\r\n");
  struct stat st {};
  ::stat("slovnik/f.txt", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt");
}

TEST(Replacement, WithoutCommitNothingChangesAndNoTemporaryFileStays) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  {
    LineWriter f("slovnik/f.txt", LineWriter::Target::MustExist);
    f.WriteLine("new");
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "old\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt");
  EXPECT_EQ(IoCodeOf([] { LineWriter f("slovnik/g.txt", LineWriter::Target::MustExist); }), 2);
}

namespace {

// A child process that holds a writer of the file (and so its lock) until killed.
struct WriterInOtherProcess {
  explicit WriterInOtherProcess(const char* path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      LineWriter holder(path, LineWriter::Target::MayBeNew);
      holder.WriteLine("half");
      char c = 1;
      (void)!::write(ready[1], &c, 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
  }
  void Stop() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  ~WriterInOtherProcess() { Stop(); }
  pid_t pid = -1;
};

double secondsOf(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(Sharing, ReadersAreNeverRefusedWritersWaitForEachOther) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "x\r\n");
  {
    WriterInOtherProcess writer("slovnik/f.txt");
    // A reader sees the complete old content while another process writes.
    LineReader reader("slovnik/f.txt");
    EXPECT_EQ(reader.ReadLine(), "x");
    EXPECT_TRUE(reader.Eof());
    // A second writer waits a while for the lock, then gives up with a sharing violation.
    int code = 0;
    const double waited = secondsOf([&] { code = IoCodeOf([] { WriteEmptyFile("slovnik/f.txt"); }); });
    EXPECT_EQ(code, 32);
    EXPECT_GE(waited, 1.5);
    EXPECT_EQ(ReadBytes("slovnik/f.txt"), "x\r\n");
  }
  // A writer that finishes within the wait lets the next one through.
  pid_t pid = ::fork();
  if (pid == 0) {
    LineWriter holder("slovnik/f.txt", LineWriter::Target::MustExist);
    ::usleep(300 * 1000);
    holder.WriteLine("first");
    holder.Commit();
    ::_exit(0);
  }
  ::usleep(100 * 1000);
  LineWriter second("slovnik/f.txt", LineWriter::Target::MustExist);
  EXPECT_EQ(second.ReadCurrent(), "first\r\n");  // the file the first writer put in place
  second.WriteLine("second");
  second.Commit();
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "second\r\n");
}

TEST(SpecialFiles, LinksFifosAndDevicesAreRefused) {
  TempFolder dir;
  WriteBytes("outside.txt", "outside\r\n");
  ASSERT_EQ(::symlink("../outside.txt", "slovnik/link.txt"), 0);
  ASSERT_EQ(::symlink("../nowhere.txt", "slovnik/dangling.txt"), 0);
  ASSERT_EQ(::mkfifo("slovnik/fifo.txt", 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", "slovnik/device.txt"), 0);
  const auto write = [](const char* path) {
    LineWriter f(path, LineWriter::Target::MayBeNew);
    f.WriteLine("new");
    f.Commit();
  };
  struct Row {
    const char* name;
    const char* path;
    int read, replace, truncate;
  } rows[] = {
      {"a link is read through, never written through", "slovnik/link.txt", 0, 5, 5},
      {"a dangling link creates nothing", "slovnik/dangling.txt", 2, 5, 5},
      {"a FIFO is refused without blocking", "slovnik/fifo.txt", 5, 5, 5},
      {"a device is refused", "slovnik/device.txt", 5, 5, 5},
  };
  for (const Row& r : rows) {
    double took = secondsOf([&] {
      EXPECT_EQ(IoCodeOf([&] { LineReader f(r.path); }), r.read) << r.name;
      EXPECT_EQ(IoCodeOf([&] { write(r.path); }), r.replace) << r.name;
      EXPECT_EQ(IoCodeOf([&] { WriteEmptyFile(r.path); }), r.truncate) << r.name;
    });
    EXPECT_LT(took, 1.0) << r.name;
  }
  EXPECT_EQ(ReadBytes("outside.txt"), "outside\r\n");
  EXPECT_EQ(testsupport::ListFolder("."), "outside.txt slovnik");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "dangling.txt device.txt fifo.txt link.txt");
}

TEST(Replacement, AbandonedTemporaryFilesAreRemovedByTheNextWriter) {
  TempFolder dir;
  // Two killed writers' leftovers, a running writer's file, and a dictionary whose name
  // merely looks like one.
  WriterInOtherProcess running("slovnik/other.txt");
  WriteBytes("slovnik/.vokabo-dead01.tmp", "half a file");
  WriteBytes("slovnik/.vokabo-dead02.tmp", "another half");
  WriteBytes("slovnik/.vokabo-ab.slv", "A\r\n---\r\nB\r\n---\r\n");
  testsupport::AgeTemporaryFiles("slovnik");
  const std::string withRunning = testsupport::ListFolder("slovnik");
  ASSERT_NE(withRunning.find(".tmp"), std::string::npos);
  {
    LineWriter f("slovnik/f.txt", LineWriter::Target::MayBeNew);
    f.WriteLine("x");
    f.Commit();
  }
  const std::string after = testsupport::ListFolder("slovnik");
  EXPECT_EQ(after.find(".vokabo-dead"), std::string::npos) << after;
  EXPECT_NE(after.find(".vokabo-ab.slv"), std::string::npos) << after;
  // The running writer's temporary file is still there, however old.
  EXPECT_EQ(std::count(after.begin(), after.end(), ' '), 2) << after;  // three names
  running.Stop();
  testsupport::AgeTemporaryFiles("slovnik");
  WriteEmptyFile("slovnik/f.txt");
  {
    LineWriter f("slovnik/f.txt", LineWriter::Target::MayBeNew);
    f.Commit();
  }
  EXPECT_EQ(testsupport::ListFolder("slovnik"), ".vokabo-ab.slv f.txt");
}

// Only what a writer leaves is removed: a file of exactly its pattern, old enough, with
// one link and a free lock. A user's file that merely looks alike stays.
TEST(Replacement, TheCleanupTakesOnlyWhatAWriterLeaves) {
  TempFolder dir;
  struct Row {
    const char* name;
    const char* file;
    bool removed;
  } rows[] = {
      {"a killed writer's file", ".vokabo-Xq3z9A.tmp", true},
      {"seven letters", ".vokabo-mynotes.tmp", false},
      {"a dot among the six", ".vokabo-my.not.tmp", false},
      {"a dash among the six", ".vokabo-my-not.tmp", false},
      {"a letter outside the writer's alphabet", ".vokabo-pozn\xC3\xA1.tmp", false},
      {"another suffix", ".vokabo-abcdef.txt", false},
      {"written a moment ago", ".vokabo-fresh1.tmp", false},
      {"held by a live process", ".vokabo-held01.tmp", false},
      {"a second link (a new file's mark)", ".vokabo-mark01.tmp", false},
  };
  for (const Row& r : rows) WriteBytes(std::string("slovnik/") + r.file, "bytes");
  std::filesystem::create_hard_link("slovnik/.vokabo-mark01.tmp", "slovnik/new.txt");
  std::filesystem::create_directory("slovnik/.vokabo-folder.tmp");
  ASSERT_EQ(::symlink("../outside.txt", "slovnik/.vokabo-link01.tmp"), 0);
  testsupport::AgeTemporaryFiles("slovnik");
  WriteBytes("slovnik/.vokabo-fresh1.tmp", "just written");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    int fd = ::open("slovnik/.vokabo-held01.tmp", O_RDONLY);
    ::flock(fd, LOCK_EX);
    (void)!::write(ready[1], "h", 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  WriteEmptyFile("slovnik/f.txt");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  for (const Row& r : rows) EXPECT_EQ(!testsupport::Exists(std::string("slovnik/") + r.file), r.removed) << r.name;
  EXPECT_TRUE(std::filesystem::is_directory("slovnik/.vokabo-folder.tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink("slovnik/.vokabo-link01.tmp"));
  EXPECT_EQ(ReadBytes("slovnik/new.txt"), "bytes");
}

// A writer that put a new file in place with CommitNew and was killed before it ended
// leaves a mark; RemoveAbandonedNewFiles removes the file it names unless told to keep
// it, and the mark either way. A live writer's mark is not touched.
TEST(Replacement, ANewFileOfAKilledWriterIsFoundByItsMark) {
  for (bool keep : {false, true}) {
    TempFolder dir;
    WriteBytes("slovnik/other.txt", "other\r\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      LineWriter f("slovnik/new.txt", LineWriter::Target::MayBeNew);
      f.WriteLine("new");
      f.CommitNew();
      (void)!::write(ready[1], "n", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(ReadBytes("slovnik/new.txt"), "new\r\n");
    std::vector<std::string> asked;
    const auto keepOrNot = [&](const String& path) {
      asked.push_back(path);
      return keep;
    };
    RemoveAbandonedNewFiles("slovnik", keepOrNot);  // its writer is alive
    EXPECT_TRUE(asked.empty());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    testsupport::AgeTemporaryFiles("slovnik");
    WriteEmptyFile("slovnik/third.txt");  // an ordinary writer's cleanup leaves the mark
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator("slovnik"), {},
                            [](const auto& e) { return e.path().extension() == ".tmp"; }),
              1);
    RemoveAbandonedNewFiles("slovnik", keepOrNot);
    EXPECT_EQ(asked, std::vector<std::string>{"slovnik/new.txt"});
    EXPECT_EQ(testsupport::ListFolder("slovnik"), keep ? "new.txt other.txt third.txt" : "other.txt third.txt");
  }
}

TEST(Replacement, CommitNewNeverReplacesAndWithdrawRemovesOnlyItsOwnFile) {
  TempFolder dir;
  {
    LineWriter f("slovnik/new.txt", LineWriter::Target::MayBeNew);
    f.WriteLine("mine");
    WriteBytes("slovnik/new.txt", "appeared meanwhile\r\n");
    EXPECT_EQ(IoCodeOf([&] { f.CommitNew(); }), 10000 + EEXIST);
    EXPECT_FALSE(f.Placed());
    f.Withdraw();
  }
  EXPECT_EQ(ReadBytes("slovnik/new.txt"), "appeared meanwhile\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "new.txt");
  {
    LineWriter f("slovnik/second.txt", LineWriter::Target::MayBeNew);
    f.WriteLine("second");
    f.CommitNew();
    EXPECT_TRUE(f.Placed());
    EXPECT_EQ(ReadBytes("slovnik/second.txt"), "second\r\n");
    f.Withdraw();
  }
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "new.txt");
  {
    LineWriter f("slovnik/third.txt", LineWriter::Target::MayBeNew);
    f.WriteLine("third");
    f.CommitNew();
  }
  EXPECT_EQ(ReadBytes("slovnik/third.txt"), "third\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "new.txt third.txt");  // the mark went with the writer
}

// Another process replaces the file every 10 ms and always has the new file locked
// before it lets go of the old one, as a writer's temporary file is locked when it is
// renamed into place: a writer waiting for it still waits two seconds of time, not a
// number of replacements.
TEST(Sharing, TheWaitIsTwoSecondsHoweverOftenTheFileIsReplaced) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "0\r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    int held = ::open("slovnik/f.txt", O_RDONLY);
    ::flock(held, LOCK_EX);
    (void)!::write(ready[1], "r", 1);
    for (int i = 1;; ++i) {
      WriteBytes("slovnik/next.txt", std::to_string(i) + "\r\n");
      const int next = ::open("slovnik/next.txt", O_RDONLY);
      ::flock(next, LOCK_EX);
      ::rename("slovnik/next.txt", "slovnik/f.txt");
      ::close(held);
      held = next;
      ::usleep(10 * 1000);
    }
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  int code = 0;
  const double waited = secondsOf([&] { code = IoCodeOf([] { WriteEmptyFile("slovnik/f.txt"); }); });
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(code, 32);
  EXPECT_GE(waited, 2.0);
  EXPECT_LT(waited, 3.0);
  EXPECT_NE(ReadBytes("slovnik/f.txt"), "");
}

TEST(Replacement, AFolderThatCannotBeSyncedFailsTheWrite) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  ::chmod("slovnik/f.txt", 0666);
  ::chmod("slovnik", 0333);  // writable and searchable, but it can't be opened to sync it
  const int code = testsupport::AsOrdinaryUser(dir.Path(), [] {
    return IoCodeOf([] {
      LineWriter f("slovnik/f.txt", LineWriter::Target::MustExist);
      f.WriteLine("new");
      f.Commit();
    });
  });
  ::chmod("slovnik", 0755);
  if (code < 0) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(code, 5);
}

namespace {

// A text of the given pieces in an order of its own, the same on every run.
std::string mixed(std::initializer_list<std::string_view> pieces, size_t size, unsigned seed) {
  const std::vector<std::string_view> from(pieces);
  std::string text;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text += from[(seed >> 16) % from.size()];
  }
  return text;
}

}  // namespace

// A whole file is read in pieces of 64 KiB, 16 bytes at a time, its line starts kept in
// two bytes within groups of 64 lines: every rule holds across each of those edges, as
// the line reader, which knows none of them, reads the same file.
TEST(LineReading, TheWholeFileReadFollowsTheRulesAcrossPiecesBlocksAndGroups) {
  TempFolder dir;
  const std::string piece(65535, 'a');  // up to the last byte of the first piece
  const std::string bom = "\xEF\xBB\xBF";
  const std::string tail(40, 't');  // so that the bytes before it are read in whole blocks
  const auto longLine = [](size_t n) { return std::string(n, 'w') + "\n"; };
  std::string group64k, group64kPlus1, group64kMinus1;
  for (int i = 0; i < 40; ++i) group64k += "ab\n", group64kPlus1 += "ab\n", group64kMinus1 += "ab\n";
  // The group's first line begins at 0: the next line at 65535, 65536 or 65537 from it.
  group64kMinus1 = longLine(65534) + group64kMinus1;
  group64k = longLine(65535) + group64k;
  group64kPlus1 = longLine(65536) + group64kPlus1;
  // A whole group within one piece, its lines as far apart as that: the 64 lines of the
  // second group span `span` bytes of UTF-8 (a letter there takes two).
  const auto wideGroup = [](size_t span) {
    std::string shortLines;
    for (int i = 0; i < 64; ++i) shortLines += "ab\n";
    const size_t letters = (span - 186 - 2) / 2, ascii = span - 186 - 1 - 2 * letters;
    return shortLines + std::string(ascii, 'x') + std::string(letters, '\xE8') + "\n" + shortLines.substr(3);
  };
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"a whole group in a piece, 64 KiB less one", wideGroup(65535)},
      {"a whole group in a piece, 64 KiB", wideGroup(65536)},
      {"a whole group in a piece, 64 KiB and one", wideGroup(65537)},
      {"CR LF across the edge of two pieces", piece + "\r\nb"},
      {"a lone CR as a piece's last byte", piece + "\rb\r\n"},
      {"a CR as a piece's last byte and the file's", piece + "\r"},
      {"0x1A as the second piece's first byte", piece + "a\x1a junk\r\n"},
      {"0x1A as a block's last byte", std::string(15, 'a') + "\x1a\r\nb" + tail},
      {"letters on both sides of a piece's edge", piece + "\xE8\x80\xE8\r\n\x80"},
      {"a lone CR as a block's last byte", std::string(15, 'a') + "\rb\r\n" + tail},
      {"CR LF across two blocks", std::string(15, 'a') + "\r\nb" + tail},
      {"a group's lines 64 KiB less one apart", group64kMinus1},
      {"a group's lines 64 KiB apart", group64k},
      {"a group's lines 64 KiB and one apart", group64kPlus1},
      {"a line longer than a piece among short ones",
       mixed({"ab\r\n", "\xE8\r\n"}, 3000, 1) + std::string(200000, '\x9A') + "\r\n" + mixed({"x\n", "\r\n"}, 3000, 2)},
      {"Windows-1250 lines of every kind",
       mixed({"a", "\xE8", "\x80", "\x84\x93", "\r\n", "\n", "\r\n\r\n", "\r", "abcdefghij"}, 300000, 3)},
      {"UTF-8: a letter across a block's edge", bom + std::string(15, 'a') + "\xC4\x8D\r\n" + tail},
      {"UTF-8: a letter across a piece's edge", bom + piece + "\xC4\x8D\r\n" + tail},
      {"UTF-8: three bytes across a block's edge", bom + std::string(14, 'a') + "\xE2\x82\xAC\xC4\x8D\r\n" + tail},
      {"UTF-8: four bytes across a block's edge", bom + std::string(13, 'a') + "\xF0\x9F\x98\x80\xC4\x8D\r\n" + tail},
      {"UTF-8: a lead byte as a block's last byte", bom + std::string(15, 'a') +
                                                        "\xC4"
                                                        "a\r\n" +
                                                        tail},
      {"UTF-8: a lead byte before the last CR", bom + "ab\xC4\r"},
      {"UTF-8: a lead byte as the last byte", bom + "ab\r\n\xC4"},
      {"UTF-8: a continuation byte alone", bom + std::string(20, 'a') + "\x8D\xC4\x8D\r\n" + tail},
      {"UTF-8: an overlong letter", bom + std::string(16, 'a') + "\xC0\x80\xC1\xBF\r\n" + tail},
      {"UTF-8: an overlong three bytes and a surrogate", bom + "\xE0\x80\x80\xED\xA0\x80\r\n" + tail},
      {"UTF-8: beyond U+10FFFF", bom + "\xF4\x90\x80\x80\xF5\x80\r\n" + tail},
      {"UTF-8: what follows 0x1A need not be well-formed", bom + "ok\xC4\x8D\r\n\x1a\xFF\xC4"},
      {"UTF-8 lines of every kind",
       bom + mixed({"a", "\xC4\x8D", "\xD0\xB4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\n", "\n", "\r", "abcdefghij"},
                   300000, 4)},
      {"UTF-8 lines of every kind, a malformed byte far in",
       bom + mixed({"a", "\xC4\x8D", "\xD0\xB4", "\r\n", "\n"}, 200000, 5) + "\xFF" +
           mixed({"a\r\n", "\xD0\xB4"}, 1000, 6)},
  };
  for (const Row& r : rows) {
    WriteBytes("slovnik/f.txt", r.bytes);
    LineReader f("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8);
    LineList expected;
    while (!f.Eof()) expected.push_back(f.ReadLine());
    Encoding encoding = Encoding::Windows1250;
    const TextLines lines = ReadTextLines("slovnik/f.txt", Encodings::Windows1250OrMarkedUtf8, &encoding);
    ASSERT_EQ(lines.ToVector(), expected) << r.name;
    // Both are fast code: the plain reading of the bytes must agree with them.
    ASSERT_EQ(expected, reference::FileLines(r.bytes)) << r.name << ", against the reference";
    EXPECT_EQ(encoding, f.FileEncoding()) << r.name;
    // Each line's end is found from the next line's start: read back to front too.
    for (size_t i = lines.size(); i-- > 0;) ASSERT_EQ(lines[i], expected[i]) << r.name << ", line " << i;
  }
}

// The search for a line goes 64 bytes at a time: a line found wherever it lies in such
// a window, and what merely holds it or begins like it passed over.
TEST(LineReading, FindTakesOnlyTheWholeLineWhereverItLies) {
  for (size_t before = 0; before < 140; ++before) {
    const TextLines lines(std::string(before, 'x') + "\n--\n----\na---\n---b\n---\r\n" + std::string(before, 'y') +
                          "\n---");
    ASSERT_EQ(lines.Find("---"), 5u) << before;
    ASSERT_EQ(lines.Find("---", 6), 7u) << before << ": the last line, without a break";
    ASSERT_EQ(lines.Find("---", 8), 8u) << before;
    ASSERT_EQ(lines.Slice(6, 1).Find("---"), 1u) << before << ": none in the slice";
  }
}
