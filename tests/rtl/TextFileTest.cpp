/*
 * Runs TextFile and ReplacementFile against real files and checks line splitting, CR LF output,
 * error codes, locking and replacement. Tests that touch files create a TempFolder before they use
 * the relative slovnik paths. IOCodeOf turns a failing action into a number, which can also travel
 * back from a forked child as its exit status. Children are used where a test needs another user,
 * a tiny descriptor limit or a second process holding a lock.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"
#include "tests/support/IOCode.h"
#include "tests/support/TempFolder.h"

using namespace rtl;
using testsupport::ReadBytes;
using testsupport::IOCodeOf;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// Eof is asked before each ReadLine, so an empty file gives no lines at all, while a file holding
// just a line break gives one empty line.
std::vector<AnsiString> readLines(const std::string& bytes) {
  WriteBytes("slovnik/f.txt", bytes);
  TextFile f("slovnik/f.txt", TextFile::Mode::Read);
  std::vector<AnsiString> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  f.Close();
  return lines;
}

using LineList = std::vector<AnsiString>;

}  // namespace

TEST(LineReading, ByteFixtures) {
  TempFolder dir;
  // In the first 0x1A row the literal is split before D, because a hex escape swallows every hex
  // digit that follows it.
  struct Row {
    const char* name;
    // A std::string, since the last row contains a zero byte: the explicit length 4 takes in E8,
    // 9E, 0 and x, and the line break is appended afterwards.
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
      {"0x1A ends the file mid-line", "AB\nC\x1a" "D\nE\n", {"AB", "C"}},
      {"0x1A at the start of a line", "AB\r\n\x1a\r\nCD\r\n", {"AB"}},
      {"0x1A right after a lone CR", "AB\r\x1a", {"AB", ""}},
      {"no final break", "ab\r\ncd", {"ab", "cd"}},
      {"empty file", "", {}},
      {"only a line break", "\r\n", {""}},
      {"empty lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
      {"bytes kept as they are", std::string("\xE8\x9E\0x\n", 4) + "\n", {std::string("\xE8\x9E\0x", 4)}},
  };
  for (const Row& r : rows) EXPECT_EQ(readLines(r.bytes), r.lines) << r.name;
}

TEST(LineReading, LinesOfAMegabyte) {
  TempFolder dir;
  std::string big(1 << 20, 'x');
  big[70000] = '\r';  // a lone CR straddling nothing in particular, dropped
  // The second copy ends in a lone CR as the last byte of the file, which yields the third, empty
  // line.
  LineList lines = readLines(big + "\r\n" + big + "\r");
  ASSERT_EQ(lines.size(), 3u);
  // 1048576 bytes less the one dropped CR leave 1048575.
  EXPECT_EQ(lines[0].size(), big.size() - 1);
  EXPECT_EQ(lines[0].find('\r'), std::string::npos);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2], "");
  // A CR LF right at a 16-byte boundary of the scan still ends one line.
  std::string split(65535, 'y');
  // After 65535 letters the CR is at offset 65535 and the LF at 65536, which is 4096 * 16, so the
  // pair falls on both sides of the boundary.
  EXPECT_EQ(readLines(split + "\r\nz"), (LineList{split, "z"}));
}

TEST(LineReading, AtEndOfFileEveryLineIsEmpty) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "only\r\n");
  TextFile f("slovnik/f.txt", TextFile::Mode::Read);
  EXPECT_EQ(f.ReadLine(), "only");
  // The final CR LF is consumed together with its line, so no empty line is left over.
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_TRUE(f.Eof());
}

TEST(LineWriting, CRLFAfterEveryLineAndAppendAtTheEnd) {
  TempFolder dir;
  {
    TextFile f("slovnik/f.txt", TextFile::Mode::Write);
    f.WriteLine("jedna");
    f.WriteLine("");
    // Write adds no line end, so this joins the next call into the single line "dva".
    f.Write("dv");
    f.WriteLine("a");
    f.Close();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "jedna\r\n\r\ndva\r\n");
  {
    TextFile f("slovnik/f.txt", TextFile::Mode::Append);
    f.WriteLine("tri");
    f.Close();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "jedna\r\n\r\ndva\r\ntri\r\n");
  {
    TextFile f("slovnik/f.txt", TextFile::Mode::Write);  // truncates
    f.Close();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "");
}

TEST(FileErrors, CodesAndTexts) {
  // Codes 32 and 112 have no wording of their own and show the number instead.
  struct Row {
    int code;
    const char* text;
  } rows[] = {{2, "File not found"}, {3, "Invalid filename"}, {4, "Too many open files"},
              {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
              {106, "Invalid numeric input"}, {32, "I/O error 32"}, {112, "I/O error 112"}};
  for (const Row& r : rows) EXPECT_EQ(EInOutError(r.code).Message(), r.text);
}

TEST(FileErrors, MissingFileAndMissingFolder) {
  TempFolder dir;
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik/none.slv", TextFile::Mode::Read); }), 2);
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik/none.slv", TextFile::Mode::Append); }), 2);
  EXPECT_EQ(IOCodeOf([] { TextFile f("missing/none.slv", TextFile::Mode::Read); }), 3);
  EXPECT_EQ(IOCodeOf([] { TextFile f("missing/none.slv", TextFile::Mode::Write); }), 3);
  // The constructor alone reports the missing folder, before any line is written or committed.
  EXPECT_EQ(IOCodeOf([] { ReplacementFile f("missing/none.slv", ReplacementFile::Target::MayBeNew); }), 3);
  // The path names the folder itself, which cannot be opened for writing as a file.
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik", TextFile::Mode::Write); }), 5);
}

// Runs an action in a child process that is an ordinary user (root may read and write
// every file) and gives its exit code, or -1 when no such user can be had here.
int asOrdinaryUser(const std::string& folder, const std::function<int()>& action) {
  ::chmod(folder.c_str(), 0755);
  // Giving up root cannot be undone within a process, so a child does it and the test itself keeps
  // its rights.
  pid_t pid = ::fork();
  if (pid == 0) {
    // The group must change first, since after setuid the process may no longer change it. Exit
    // code 99 is reserved for this failure, so an action must not return it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
  return WEXITSTATUS(status);
}

TEST(FileErrors, NoReadPermission) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "x\r\n");
  ::chmod("slovnik/f.txt", 0);
  const int code = asOrdinaryUser(dir.Path(), [] { return IOCodeOf([] { TextFile f("slovnik/f.txt", TextFile::Mode::Read); }); });
  if (code < 0) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(code, 5);
}

TEST(FileErrors, AReadOnlyFileIsNotReplaced) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  ::chmod("slovnik/f.txt", 0444);
  ::chmod("slovnik", 0777);
  // The folder is writable by everyone, so a rename over the file would succeed; the refusal has
  // to come from the 0444 mode of the file itself.
  const int code = asOrdinaryUser(dir.Path(), [] {
    return IOCodeOf([] {
      ReplacementFile f("slovnik/f.txt", ReplacementFile::Target::MayBeNew);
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
    struct rlimit limit {16, 16};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // With the limit at 16, dup takes each free descriptor below that number until it fails,
    // leaving none for the open that follows.
    while (::dup(0) >= 0) {
    }
    ::_exit(IOCodeOf([] { TextFile f("slovnik/f.txt", TextFile::Mode::Read); }));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit status means something only if the child ended normally, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(Sharing, ReadersShareAWriterExcludes) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "x\r\n");
  // The child writes one byte once its file is open, so the read in the parent returns only when
  // the lock is already held.
  int pipeFd[2];
  ASSERT_EQ(::pipe(pipeFd), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child keeps this open while paused. The parent kills it and waits for its end, so the
    // lock is gone before the two readers open.
    TextFile holder("slovnik/f.txt", TextFile::Mode::Append);
    char c = 1;
    (void)!::write(pipeFd[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(pipeFd[0], &c, 1), 1);
  // Another process holds the file for writing: every open is refused at once.
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik/f.txt", TextFile::Mode::Read); }), 32);
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik/f.txt", TextFile::Mode::Append); }), 32);
  EXPECT_EQ(IOCodeOf([] { ReplacementFile f("slovnik/f.txt", ReplacementFile::Target::MustExist); }), 32);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // Two readers at once are fine.
  TextFile a("slovnik/f.txt", TextFile::Mode::Read);
  TextFile b("slovnik/f.txt", TextFile::Mode::Read);
  EXPECT_EQ(b.ReadLine(), "x");
  // Both readers are still open in this same process, so the exclusion also works between opens
  // within one process.
  EXPECT_EQ(IOCodeOf([] { TextFile f("slovnik/f.txt", TextFile::Mode::Write); }), 32);
  ::close(pipeFd[0]);
  ::close(pipeFd[1]);
}

TEST(Replacement, CommitReplacesAndKeepsPermissions) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  ::chmod("slovnik/f.txt", 0640);
  {
    ReplacementFile f("slovnik/f.txt", ReplacementFile::Target::MustExist);
    EXPECT_EQ(f.ReadCurrent(), "old\r\n");
    f.WriteLine("new");
    EXPECT_EQ(ReadBytes("slovnik/f.txt"), "old\r\n");  // untouched until the commit
    f.Commit();
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "new\r\n");
  struct stat st {};
  ::stat("slovnik/f.txt", &st);
  // The mask drops the file type bits, leaving the 0640 set before the replacement.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt");
}

TEST(Replacement, WithoutCommitNothingChangesAndNoTemporaryFileStays) {
  TempFolder dir;
  WriteBytes("slovnik/f.txt", "old\r\n");
  {
    ReplacementFile f("slovnik/f.txt", ReplacementFile::Target::MustExist);
    // The block ends without Commit, so the destructor has to discard this line and its temporary
    // file.
    f.WriteLine("new");
  }
  EXPECT_EQ(ReadBytes("slovnik/f.txt"), "old\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "f.txt");
  EXPECT_EQ(IOCodeOf([] { ReplacementFile f("slovnik/g.txt", ReplacementFile::Target::MustExist); }), 2);
}
