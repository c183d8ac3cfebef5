// The menu's launcher, run as a user's first and later starts run it: through the
// command of the installed desktop entry, with a fresh home folder, on the offscreen
// platform, and with the probe (LaunchProbe.cpp) reporting what the started program
// shows. And the programs started from a terminal, which work where they are started.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Run.h"
#include "tests/install/InstallRoot.h"
#include "store/Store.h"
#include "tests/support/TempFolder.h"

namespace installtest {
namespace {

namespace fs = std::filesystem;
using testsupport::ListFolder;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using Names = std::vector<std::string>;

const char* const kTrainerTitle = "Vokabo 3.0";
const char* const kEditorTitle = "Vokabo 3.0 - Editor slovníků";

// What the probe saw in the started program, in UTF-8.
struct Shown {
  std::string cwd;
  Names windows, combo, edits, boxes, opened, home;
};

Shown Parse(const QString& out) {
  Shown shown;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    const auto eq = line.indexOf('=');
    const QString key = line.left(eq);
    const std::string value = line.mid(eq + 1).toStdString();
    if (key == "cwd") shown.cwd = value;
    if (key == "window") shown.windows.push_back(value);
    if (key == "combo") shown.combo.push_back(value);
    if (key == "edit") shown.edits.push_back(value);
    if (key == "box") shown.boxes.push_back(value);
    if (key == "opened") shown.opened.push_back(value);
    if (key == "home") shown.home.push_back(value);
  }
  return shown;
}

// The sample dictionaries as the source tree holds them: file names and catalogue lines.
std::string Examples() { return Source("examples/slovnik"); }

Names SampleFiles() {
  Names files;
  for (const auto& e : fs::directory_iterator(Examples())) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The catalogue's lines as Windows-1250 bytes.
Names CatalogueLines(const std::string& bytes) {
  Names lines;
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

Names Shows(const Names& ansiNames) {
  Names shown;
  for (const std::string& name : ansiNames) shown.push_back(rtl::Windows1250ToUtf8(name));
  return shown;
}

unsigned Mode(const std::string& path) { return static_cast<unsigned>(fs::status(path).permissions()); }

// The permissions a new file or folder gets under this process's umask.
unsigned Umasked(unsigned mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask;
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::temp_directory_path() / "vokabo-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    home_ = folder;
    fs::create_directory(home_ + "/run");
    fs::permissions(home_ + "/run", fs::perms::owner_all);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  // A desktop session's few variables, a fresh HOME, and the probe.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", QString::fromStdString(home_));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home_ + "/run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", VOKABO_PROBE_PLUGINS);
    env.insert("QT_QPA_GENERIC_PLUGINS", "vokaboprobe");
    return env;
  }

  // The command of the program's installed desktop entry, split at its one space.
  std::pair<QString, QStringList> EntryCommand(const std::string& program) const {
    const std::string exec = DesktopKeys(Installed("share/applications/vokabo-" + program + ".desktop"))["Exec"];
    auto [command, arguments] = ExecCommand(exec);
    return {QString::fromStdString(Root()) + command, arguments};
  }

  // Starts the program as its menu entry does, from the home folder.
  Finished Launch(const std::string& program, const QProcessEnvironment& env) const {
    const auto [launcher, arguments] = EntryCommand(program);
    return RunProgram(launcher, arguments, env, QString::fromStdString(home_));
  }
  Finished Launch(const std::string& program) const { return Launch(program, Environment()); }

  std::string UserFolder() const { return home_ + "/.local/share/vokabo"; }

  std::string home_;
};

TEST_F(Launcher, FirstStartCopiesTheSamplesAndTheTrainerListsThem) {
  const Finished run = Launch("trainer");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Shown shown = Parse(run.out);
  EXPECT_EQ(shown.cwd, UserFolder());
  EXPECT_EQ(shown.windows, Names{kTrainerTitle});
  EXPECT_EQ(shown.combo, Shows(CatalogueLines(ReadBytes(Examples() + "/seznam.slv"))));
  EXPECT_EQ(shown.boxes, Names{});

  EXPECT_EQ(ListFolder(UserFolder()), "slovnik") << "a copy was left behind";
  EXPECT_EQ(ListFolder(UserFolder() + "/slovnik"), ListFolder(Examples()));
  for (const std::string& file : SampleFiles())
    EXPECT_EQ(ReadBytes(UserFolder() + "/slovnik/" + file), ReadBytes(Examples() + "/" + file)) << file;
  // The data folder the launcher had to make is private; its own folders are not.
  EXPECT_EQ(Mode(home_ + "/.local/share"), 0700u);
  EXPECT_EQ(Mode(UserFolder() + "/slovnik"), Umasked(0777));
  EXPECT_EQ(Mode(UserFolder() + "/slovnik/seznam.slv"), Umasked(0644));
}

TEST_F(Launcher, LaterStartsCopyNothingAndTheEditorWorksOnTheTrainersFolder) {
  ASSERT_EQ(Launch("trainer").exitCode, 0);
  // The user edits the first dictionary, deletes the last one and takes it out of the
  // catalogue, and keeps a file of their own.
  const std::string slovnik = UserFolder() + "/slovnik/";
  Names catalogue = CatalogueLines(ReadBytes(slovnik + "seznam.slv"));
  ASSERT_GE(catalogue.size(), 2u);
  const std::string editedFile = rtl::Windows1250ToUtf8(catalogue.front()) + ".slv";
  const std::string deletedFile = rtl::Windows1250ToUtf8(catalogue.back()) + ".slv";
  ASSERT_TRUE(fs::exists(slovnik + editedFile)) << editedFile;
  const std::string editedBytes = "A\r\ncat\r\n---\r\nB\r\nko\xE8ka\r\n---\r\n";
  WriteBytes(slovnik + editedFile, editedBytes);
  ASSERT_TRUE(fs::remove(slovnik + deletedFile));
  catalogue.pop_back();
  std::string catalogueBytes;
  for (const std::string& name : catalogue) catalogueBytes += name + "\r\n";
  WriteBytes(slovnik + "seznam.slv", catalogueBytes);
  WriteBytes(slovnik + "notes.txt", "mine");
  const std::string before = ListFolder(slovnik);

  const Finished run = Launch("editor");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Shown shown = Parse(run.out);
  EXPECT_EQ(shown.cwd, UserFolder());
  EXPECT_EQ(shown.windows, Names{kEditorTitle});
  EXPECT_EQ(shown.combo, Shows(catalogue));
  EXPECT_EQ(ListFolder(slovnik), before);
  EXPECT_EQ(ReadBytes(slovnik + editedFile), editedBytes);
  EXPECT_EQ(ReadBytes(slovnik + "seznam.slv"), catalogueBytes);
  EXPECT_FALSE(fs::exists(slovnik + deletedFile));
}

// A file manager's "Open with" gives the editor's entry a file; the launcher passes it
// on, a relative name made absolute before the program starts in the user's folder.
TEST_F(Launcher, TheEditorOpensAWordListNamedRelativeToWhereItStarts) {
  fs::create_directories(home_ + "/lists");
  WriteBytes(home_ + "/lists/slovicka.csv", "English;Czech\r\ndog;pes\r\n");
  const auto [launcher, arguments] =
      ExecCommand(DesktopKeys(Installed("share/applications/vokabo-editor.desktop"))["Exec"], "lists/slovicka.csv");
  const Finished run =
      RunProgram(QString::fromStdString(Root()) + launcher, arguments, Environment(), QString::fromStdString(home_));
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Shown shown = Parse(run.out);
  EXPECT_EQ(shown.cwd, UserFolder());
  EXPECT_EQ(shown.windows, (Names{kEditorTitle, "Vytvoření nového slovníku"}));
  EXPECT_EQ(shown.edits, (Names{"slovicka", "English", "Czech"}));
  EXPECT_EQ(shown.boxes, Names{});
}

TEST_F(Launcher, AFolderMovedInIsUsedAsItIs) {
  fs::create_directories(UserFolder() + "/slovnik");
  WriteBytes(UserFolder() + "/slovnik/seznam.slv", "Moje\r\n");
  WriteBytes(UserFolder() + "/slovnik/Moje.slv", "A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n");

  const Finished run = Launch("trainer");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Parse(run.out).combo, Names{"Moje"});
  EXPECT_EQ(ListFolder(UserFolder() + "/slovnik"), "Moje.slv seznam.slv");
}

TEST_F(Launcher, ASlovnikThatIsNoFolderIsLeftAsItIs) {
  // A dangling symbolic link, as a moved-away folder leaves one: it is the user's, and
  // a copy must not replace it; the program then says that it finds no catalogue.
  fs::create_directories(UserFolder());
  fs::create_symlink(home_ + "/gone/slovnik", UserFolder() + "/slovnik");

  const Finished run = Launch("trainer");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Shown shown = Parse(run.out);
  EXPECT_EQ(shown.cwd, UserFolder());
  EXPECT_EQ(shown.boxes.size(), 1u);
  EXPECT_TRUE(fs::is_symlink(UserFolder() + "/slovnik"));
  EXPECT_EQ(fs::read_symlink(UserFolder() + "/slovnik"), home_ + "/gone/slovnik");
  EXPECT_EQ(ListFolder(UserFolder()), "slovnik");
}

TEST_F(Launcher, TwoFirstStartsAtOnceLeaveOneWholeFolder) {
  QProcess trainer, editor;
  for (auto [process, program] : {std::pair{&trainer, "trainer"}, std::pair{&editor, "editor"}}) {
    const auto [launcher, arguments] = EntryCommand(program);
    process->setProcessEnvironment(Environment());
    process->setWorkingDirectory(QString::fromStdString(home_));
    process->start(launcher, arguments);
  }
  for (QProcess* process : {&trainer, &editor}) {
    ASSERT_TRUE(process->waitForFinished(60000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    EXPECT_EQ(Parse(QString::fromUtf8(process->readAllStandardOutput())).cwd, UserFolder());
  }
  EXPECT_EQ(ListFolder(UserFolder()), "slovnik");
  for (const std::string& file : SampleFiles())
    EXPECT_EQ(ReadBytes(UserFolder() + "/slovnik/" + file), ReadBytes(Examples() + "/" + file)) << file;
}

struct DataHome {
  const char* name;
  const char* xdgDataHome;  // "~" stands for the home folder; nullptr: unset
  const char* folder;       // where the dictionaries then are, "~" the home folder
};

void PrintTo(const DataHome& c, std::ostream* os) { *os << c.name; }

class LauncherDataHome : public Launcher, public ::testing::WithParamInterface<DataHome> {};

TEST_P(LauncherDataHome, DecidesWhereTheDictionariesAre) {
  const auto expand = [&](std::string path) { return path[0] == '~' ? home_ + path.substr(1) : path; };
  QProcessEnvironment env = Environment();
  if (GetParam().xdgDataHome) env.insert("XDG_DATA_HOME", QString::fromStdString(expand(GetParam().xdgDataHome)));

  const Finished run = Launch("trainer", env);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const std::string folder = expand(GetParam().folder);
  EXPECT_EQ(Parse(run.out).cwd, folder);
  EXPECT_EQ(ListFolder(folder + "/slovnik"), ListFolder(Examples()));
  // Nothing in the other places.
  for (const std::string other : {"~/.local/share/vokabo", "~/data", "~/data/vokabo"})
    if (!folder.starts_with(expand(other))) {
      EXPECT_FALSE(fs::exists(expand(other))) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherDataHome,
                         ::testing::Values(DataHome{"unset_means_dot_local_share", nullptr, "~/.local/share/vokabo"},
                                           DataHome{"an_absolute_path_is_used", "~/data", "~/data/vokabo"},
                                           DataHome{"empty_means_dot_local_share", "", "~/.local/share/vokabo"},
                                           DataHome{"a_relative_path_is_ignored", "data", "~/.local/share/vokabo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Launcher, ACopyThatFailsLeavesNeitherHalfAFolderNorAStartedProgram) {
  if (!testsupport::RunningAsRoot()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // One page of room: the catalogue fits, the first dictionary does not.
  const std::string data = home_ + "/small";
  fs::create_directory(data);
  if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=4k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{data};
  QProcessEnvironment env = Environment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(data));

  const Finished run = Launch("trainer", env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("vokabo: cannot copy the sample dictionaries")) << run.err.toStdString();
  EXPECT_EQ(run.out, "") << "the program was started";
  EXPECT_EQ(ListFolder(data + "/vokabo"), "");

  // Once there is room, the next start makes the whole folder.
  ::umount2(data.c_str(), MNT_DETACH);
  const Finished again = Launch("trainer", env);
  ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_EQ(ListFolder(data + "/vokabo/slovnik"), ListFolder(Examples()));
}

struct Refusal {
  const char* name;
  const char* argument;
  bool withHome;
  int exitCode;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class LauncherRefuses : public Launcher, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LauncherRefuses, WithAMessageAndNoProgram) {
  QProcessEnvironment env = Environment();
  if (!GetParam().withHome) env.remove("HOME");
  const Finished run =
      RunProgram(EntryCommand("trainer").first, {GetParam().argument}, env, QString::fromStdString(home_));
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(home_ + "/.local"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherRefuses,
                         ::testing::Values(Refusal{"an_unknown_program", "vokabo-trainer", true, 2, "usage:"},
                                           Refusal{"no_home_folder", "trainer", false, 1, "HOME is not set"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The installed samples' folder, its files and their bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string relative = e.path().lexically_relative(folder).string();
    if (e.is_symlink()) {
      files[relative] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      files[relative] = ReadBytes(e.path().string());
    } else {
      files[relative] = "(folder)";
    }
  }
  return files;
}

struct SharedFolder {
  const char* name;
  // Made in the home folder before the start: XDG_DATA_HOME ("~" the home folder,
  // "@" the installed samples' folder), and a symbolic link from the first path to the
  // second.
  const char* xdgDataHome;
  const char* link;
  const char* linkTarget;
  const char* message;
};

void PrintTo(const SharedFolder& c, std::ostream* os) { *os << c.name; }

class LauncherSharedFolder : public Launcher, public ::testing::WithParamInterface<SharedFolder> {};

// An installation writes the samples' folder: the launcher never lets the programs
// keep the dictionaries there, nor in a folder that holds the samples.
TEST_P(LauncherSharedFolder, IsRefusedAndNothingIsWritten) {
  const std::string samples = Installed("share/vokabo/samples/slovnik");
  const auto expand = [&](std::string path) {
    if (path[0] == '~') return home_ + path.substr(1);
    if (path[0] == '@') return samples + path.substr(1);
    return path;
  };
  const auto installedBefore = FolderBytes(Installed("share/vokabo"));
  QProcessEnvironment env = Environment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(expand(GetParam().xdgDataHome)));
  if (GetParam().link) {
    fs::create_directories(fs::path(expand(GetParam().link)).parent_path());
    fs::create_directory_symlink(expand(GetParam().linkTarget), expand(GetParam().link));
  }
  const std::string homeBefore = ListFolder(home_);

  const Finished run = Launch("trainer", env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.startsWith("vokabo: ")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
  EXPECT_EQ(run.out, "") << "the program was started";
  EXPECT_EQ(FolderBytes(Installed("share/vokabo")), installedBefore);
  EXPECT_EQ(ListFolder(home_), homeBefore);
  EXPECT_FALSE(fs::exists(UserFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherSharedFolder,
    ::testing::Values(
        // clang-format off
        SharedFolder{"data_home_in_the_samples", "@", nullptr, nullptr, "in the folder of the installed sample"},
        SharedFolder{"dictionaries_linked_to_the_samples", "~/data", "~/data/vokabo/slovnik", "@",
                     "in the folder of the installed sample"},
        SharedFolder{"data_folder_linked_above_the_samples", "~/data", "~/data/vokabo", "@/..",
                     "in the folder of the installed sample"},
        SharedFolder{"samples_inside_the_dictionaries", "~/data", "~/data/vokabo/slovnik", "@/../../..",
                     // clang-format on
                     "lie inside the dictionary folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A first start killed outright (no trap runs) while it copies the samples leaves its
// hidden copy; the next start removes it and makes the folder, and keeps the copy of a
// start that still runs.
TEST_F(Launcher, ACopyLeftByAKilledStartIsRemovedByALaterOne) {
  // A "cp" that copies and then kills the launcher that called it.
  const std::string tools = home_ + "/tools";
  fs::create_directory(tools);
  WriteBytes(tools + "/cp", "#!/bin/sh\n/bin/cp \"$@\"\nkill -KILL $PPID\n");
  fs::permissions(tools + "/cp", fs::perms::owner_all);
  QProcessEnvironment killing = Environment();
  killing.insert("PATH", QString::fromStdString(tools) + ":/usr/bin:/bin");
  const Finished killed = Launch("trainer", killing);
  EXPECT_EQ(killed.exitCode, -1) << "the launcher was not killed: " << killed.err.toStdString();
  EXPECT_EQ(killed.out, "");
  const std::string left = ListFolder(UserFolder());
  ASSERT_TRUE(left.starts_with(".slovnik-")) << left;
  ASSERT_EQ(left.find(' '), std::string::npos) << left;
  EXPECT_EQ(ListFolder(UserFolder() + "/" + left), ListFolder(Examples()));

  // The copy of a start that runs (this process stands for it), and names that are
  // no start's copy.
  const std::string running = ".slovnik-" + std::to_string(::getpid());
  fs::create_directory(UserFolder() + "/" + running);
  WriteBytes(UserFolder() + "/" + running + "/seznam.slv", "");
  fs::create_directory(UserFolder() + "/.slovnik-old");
  WriteBytes(UserFolder() + "/.slovnik-1x", "mine");

  const Finished run = Launch("trainer");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Parse(run.out).combo, Shows(CatalogueLines(ReadBytes(Examples() + "/seznam.slv"))));
  Names kept = {".slovnik-1x", ".slovnik-old", running, "slovnik"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(ListFolder(UserFolder()), kept[0] + " " + kept[1] + " " + kept[2] + " " + kept[3]);
  EXPECT_EQ(ListFolder(UserFolder() + "/" + running), "seznam.slv");
  for (const std::string& file : SampleFiles())
    EXPECT_EQ(ReadBytes(UserFolder() + "/slovnik/" + file), ReadBytes(Examples() + "/" + file)) << file;

  // Later starts, with the folder made, remove such copies as well.
  const std::string gone = left;
  fs::create_directory(UserFolder() + "/" + gone);
  ASSERT_EQ(Launch("editor").exitCode, 0);
  EXPECT_FALSE(fs::exists(UserFolder() + "/" + gone));
  EXPECT_TRUE(fs::exists(UserFolder() + "/" + running));
}

// "For yourself alone": this build installed with the prefix ~/.local of a fresh home
// folder, as the README shows, and installed again as an update does.
class InstallForYourself : public Launcher {
 protected:
  std::string Prefix() const { return home_ + "/.local"; }

  // cmake --install, without DESTDIR; its output.
  std::string Install() const {
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", QString::fromStdString(home_));
    const Finished run =
        RunProgram(VOKABO_CMAKE, {"--install", VOKABO_BUILD_DIR, "--prefix", QString::fromStdString(Prefix())}, env,
                   QString::fromStdString(home_));
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    return (run.out + run.err).toStdString();
  }

  // Starts the program with the command of the desktop entry installed under the prefix.
  Finished StartFromTheMenu(const std::string& program) const {
    const std::string exec = DesktopKeys(Prefix() + "/share/applications/vokabo-" + program + ".desktop")["Exec"];
    const auto [launcher, arguments] = ExecCommand(exec);
    EXPECT_FALSE(arguments.isEmpty()) << exec;
    return RunProgram(launcher, arguments, Environment(), QString::fromStdString(home_));
  }
};

TEST_F(InstallForYourself, AnUpdateLeavesEveryByteOfTheUsersDictionaries) {
  Install();
  const Finished first = StartFromTheMenu("editor");
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  ASSERT_EQ(Parse(first.out).cwd, UserFolder());

  // The user creates a dictionary and changes a sample, through the store, as the
  // editor does.
  const Names samples = CatalogueLines(ReadBytes(Examples() + "/seznam.slv"));
  ASSERT_FALSE(samples.empty());
  {
    const std::string cwd = fs::current_path();
    fs::current_path(UserFolder());
    struct Back {
      std::string cwd;
      ~Back() { fs::current_path(cwd); }
    } back{cwd};
    rtl::Run run;
    const store::Dictionary mine{"Angličtina", {"dog", "cat"}, "Čeština", {"pes", "kočka"}};
    ASSERT_EQ(store::CreateDictionary("Moje slovíčka", mine), store::Creation::Created);
    store::WriteDictionary(rtl::Windows1250ToUtf8(samples.front()), mine);
  }
  const auto before = FolderBytes(UserFolder());
  ASSERT_NE(before.count("slovnik/Moje slovíčka.slv"), 0u);
  ASSERT_NE(before.at("slovnik/seznam.slv"), ReadBytes(Examples() + "/seznam.slv"));

  const std::string output = Install();
  EXPECT_EQ(FolderBytes(UserFolder()), before);
  // The folder holds the installed samples as well (in "samples"), rewritten with the
  // same bytes; the dictionaries' folder is not even named.
  EXPECT_EQ(output.find(UserFolder() + "/slovnik"), std::string::npos) << output;
  // Nor does the list of installed files hold one of the user's, so removing what it
  // lists removes none of them.
  const std::string manifest = ReadBytes(std::string(VOKABO_BUILD_DIR) + "/install_manifest.txt");
  EXPECT_NE(manifest.find(Prefix() + "/bin/vokabo-editor"), std::string::npos);
  EXPECT_EQ(manifest.find(UserFolder() + "/slovnik"), std::string::npos) << manifest;

  // The next start lists the new dictionary beside the samples.
  const Finished later = StartFromTheMenu("trainer");
  ASSERT_EQ(later.exitCode, 0) << later.err.toStdString();
  Names listed = samples;
  listed.push_back("Moje slov\xED\xE8ka");
  std::sort(listed.begin(), listed.end());
  Names shown = Parse(later.out).combo;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, Shows(listed));
}

// The installed programs open the installed guide with the desktop's program, by F1
// and by the blue home line, which shows the pointing hand.
TEST_F(Launcher, F1AndTheHomeLineOpenTheInstalledGuide) {
  const std::string guide =
      QUrl::fromLocalFile(QString::fromStdString(Installed("share/doc/vokabo/navod.html"))).toString().toStdString();
  QProcessEnvironment env = Environment();
  env.insert("VOKABO_PROBE_HELP", "1");
  for (const char* program : {"trainer", "editor"}) {
    SCOPED_TRACE(program);
    const Finished run = Launch(program, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Shown shown = Parse(run.out);
    EXPECT_EQ(shown.opened, (Names{guide, guide})) << run.out.toStdString();
    EXPECT_EQ(shown.home, Names{"pointing hand"});
    EXPECT_EQ(shown.boxes, Names{});
  }
}

TEST_F(Launcher, FromATerminalEachProgramWorksInTheCurrentFolderAndMakesNoOther) {
  const std::string work = home_ + "/work";
  fs::create_directories(work + "/slovnik");
  WriteBytes(work + "/slovnik/seznam.slv", "Moje\r\n");
  const std::string empty = home_ + "/empty";
  fs::create_directory(empty);
  for (const auto& [program, title] : {std::pair{"trainer", kTrainerTitle}, std::pair{"editor", kEditorTitle}}) {
    SCOPED_TRACE(program);
    const QString binary = QString::fromStdString(Installed(std::string("bin/vokabo-") + program));
    const Finished run = RunProgram(binary, {}, Environment(), QString::fromStdString(work));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Shown shown = Parse(run.out);
    EXPECT_EQ(shown.cwd, work);
    EXPECT_EQ(shown.windows, Names{title});
    EXPECT_EQ(shown.combo, Names{"Moje"});
    // Where there is no "slovnik", the program says so, as it always has.
    const Shown none = Parse(RunProgram(binary, {}, Environment(), QString::fromStdString(empty)).out);
    EXPECT_EQ(none.cwd, empty);
    EXPECT_EQ(none.boxes.size(), 1u);
  }
  EXPECT_FALSE(fs::exists(UserFolder()));
}

}  // namespace
}  // namespace installtest
