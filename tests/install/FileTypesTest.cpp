// The file types of word lists on the desktop: installing the programs takes no type
// from the program that opens it by default, while "Open with" offers the editor for
// each; and a desktop without KDE's libraries knows KVTML files by the type installed.
// Other programs' desktop entries stand in a temporary XDG data folder, beside the
// installed ones, as a distribution's packages put them into one folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMimeDatabase>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "tests/install/InstallRoot.h"
#include "tests/support/TempFolder.h"

namespace installtest {
namespace {

namespace fs = std::filesystem;

const char* const kTypes[] = {"application/x-kvtml", "text/csv", "text/tab-separated-values"};

// The entries of KDE's vocabulary program and of a spreadsheet, with the types they
// list (the spreadsheet's abridged), as their Debian packages install them.
const std::pair<const char*, const char*> kOthers[] = {
    {"org.kde.kwordquiz.desktop",
     "[Desktop Entry]\nType=Application\nName=KWordQuiz\nExec=kwordquiz %u\nMimeType=application/x-kvtml;\n"},
    {"gnumeric.desktop",
     "[Desktop Entry]\nType=Application\nName=Gnumeric\nExec=gnumeric %U\nMimeType=application/x-gnumeric;"
     "application/vnd.ms-excel;application/tab-separated-values;text/csv;text/x-csv;text/spreadsheet;"
     "text/tab-separated-values;application/vnd.oasis.opendocument.spreadsheet;\n"}};

bool HaveTool(const char* name) {
  return RunProgram(name, {"--version"}, QProcessEnvironment::systemEnvironment(), "/").exitCode >= 0;
}

class FileTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    data_ = home_.path().toStdString() + "/share";
    fs::create_directories(data_ + "/applications");
    env_.insert("PATH", "/usr/bin:/bin");
    env_.insert("HOME", home_.path());
    env_.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    env_.insert("XDG_CONFIG_DIRS", home_.path() + "/etc");
    env_.insert("XDG_DATA_HOME", home_.path() + "/local");
    env_.insert("XDG_DATA_DIRS", QString::fromStdString(data_));
  }
  // The desktop's index of the entries, as a package's installation makes it.
  void Index() {
    const Finished run =
        RunProgram("update-desktop-database", {QString::fromStdString(data_ + "/applications")}, env_, "/");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  }
  std::string DefaultFor(const char* type) {
    const Finished run = RunProgram("xdg-mime", {"query", "default", type}, env_, "/");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run.out.trimmed().toStdString();
  }
  // The entries that offer to open the type, as the index lists them.
  std::string Offered(const char* type) {
    const std::string cache = testsupport::ReadBytes(data_ + "/applications/mimeinfo.cache");
    const size_t at = cache.find("\n" + std::string(type) + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + 2 + std::string(type).size();
    return cache.substr(from, cache.find('\n', from) - from);
  }

  QTemporaryDir home_;
  std::string data_;
  QProcessEnvironment env_;
};

TEST_F(FileTypes, InstallingChangesNoDefaultProgramAndTheEditorIsOffered) {
  if (!HaveTool("xdg-mime")) GTEST_SKIP() << "xdg-mime is missing: scripts/setup test installs it (xdg-utils)";
  for (const auto& [name, entry] : kOthers) testsupport::WriteBytes(data_ + "/applications/" + name, entry);
  Index();
  std::vector<std::string> before;
  for (const char* type : kTypes) before.push_back(DefaultFor(type));
  EXPECT_EQ(before, (std::vector<std::string>{"org.kde.kwordquiz.desktop", "gnumeric.desktop", "gnumeric.desktop"}));

  for (const auto& e : fs::directory_iterator(Installed("share/applications")))
    fs::copy_file(e.path(), data_ + "/applications/" + e.path().filename().string());
  Index();
  for (size_t i = 0; i < std::size(kTypes); ++i) {
    EXPECT_EQ(DefaultFor(kTypes[i]), before[i]) << kTypes[i];
    EXPECT_NE(Offered(kTypes[i]).find("vokabo-editor.desktop;"), std::string::npos)
        << kTypes[i] << ": " << Offered(kTypes[i]);
  }
}

// What a desktop's type database makes of the installed definition, beside the common
// types alone (application/xml among them), and what a program asking it hears.
TEST_F(FileTypes, AKvtmlFileIsKnownWithoutKdesLibraries) {
  const std::string common = "/usr/share/mime/packages/freedesktop.org.xml";
  if (!fs::exists(common)) GTEST_SKIP() << common << " is missing: Debian's shared-mime-info holds it";
  fs::create_directories(data_ + "/mime/packages");
  fs::copy_file(common, data_ + "/mime/packages/freedesktop.org.xml");
  fs::copy_file(Installed("share/mime/packages/vokabo.xml"), data_ + "/mime/packages/vokabo.xml");
  const Finished run = RunProgram("update-mime-database", {QString::fromStdString(data_ + "/mime")}, env_, "/");
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_NE(testsupport::ReadBytes(data_ + "/mime/globs2").find(":application/x-kvtml:*.kvtml\n"), std::string::npos);
  EXPECT_NE(testsupport::ReadBytes(data_ + "/mime/subclasses").find("application/x-kvtml application/xml\n"),
            std::string::npos);

  // A program of its own that reads only this folder's database.
  testsupport::WriteBytes(data_ + "/lesson.kvtml", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"></kvtml>\n");
  testsupport::WriteBytes(data_ + "/lesson", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"></kvtml>\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("XDG_DATA_DIRS", data_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (data_ + "/none").c_str(), 1);
    const QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(QString::fromStdString(data_ + "/lesson.kvtml"));
    const QMimeType byContent = types.mimeTypeForFile(QString::fromStdString(data_ + "/lesson"));
    ::_exit(byName.name() == "application/x-kvtml" && byName.inherits("application/xml") &&
                    byContent.name() == "application/x-kvtml"
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "QMimeDatabase does not know lesson.kvtml";
}

}  // namespace
}  // namespace installtest
