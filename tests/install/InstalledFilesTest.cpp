// The installed files as a user's system and its tools see them: the file list and
// modes, the samples, the desktop entries and metainfo (with their validators), the
// icons, the manual pages and the licence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QDateTime>
#include <QPixmap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/rtl/Exceptions.h"
#include "product/About.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtPicture.h"
#include "tests/install/InstallRoot.h"
#include "tests/support/TempFolder.h"

namespace installtest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;

const char* const kPrograms[] = {"trainer", "editor"};

std::string DesktopEntry(const std::string& program) { return "share/applications/vokabo-" + program + ".desktop"; }
std::string Metainfo(const std::string& program) {
  return "share/metainfo/invalid.vokabo." + program + ".metainfo.xml";
}

// Files and symbolic links under the root, as paths under the prefix; anything outside
// the prefix keeps its whole path, so that it shows up as unexpected.
std::vector<std::string> InstalledFiles() {
  std::vector<std::string> files;
  const fs::path prefix = fs::path(Root()) / std::string(kPrefix).substr(1);
  for (const auto& e : fs::recursive_directory_iterator(Root())) {
    if (e.is_directory() && !e.is_symlink()) continue;
    const fs::path relative = e.path().lexically_relative(prefix);
    files.push_back(relative.begin()->string() == ".." ? e.path().string() : relative.string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Without(std::vector<std::string> all, const std::vector<std::string>& these) {
  std::erase_if(all, [&](const std::string& f) { return std::find(these.begin(), these.end(), f) != these.end(); });
  return all;
}

QProcessEnvironment ToolEnvironment() {
  QProcessEnvironment env;
  env.insert("PATH", "/usr/bin:/bin");
  env.insert("LANG", "C.UTF-8");
  return env;
}

TEST(InstallTree, HoldsTheListedFilesAndNothingElse) {
  std::vector<std::string> expected = ListedLines(Source("tests/install/files.txt"));
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> installed = InstalledFiles();
  EXPECT_EQ(Without(expected, installed), std::vector<std::string>{}) << "missing from " << Root();
  EXPECT_EQ(Without(installed, expected), std::vector<std::string>{}) << "not expected in " << Root();
}

TEST(InstallTree, ProgramsAndTheLauncherAloneAreExecutable) {
  for (const std::string& file : InstalledFiles()) {
    struct stat st {};
    ASSERT_EQ(::lstat(Installed(file).c_str(), &st), 0) << file;
    const bool program = file.starts_with("bin/") || file == "libexec/vokabo/launch";
    EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    EXPECT_EQ(st.st_mode & 07777, program ? 0755u : 0644u) << file;
  }
}

TEST(InstallTree, SamplesAreTheExampleDictionariesByteForByte) {
  const std::string examples = Source("examples/slovnik");
  const std::string samples = Installed("share/vokabo/samples/slovnik");
  EXPECT_EQ(testsupport::ListFolder(samples), testsupport::ListFolder(examples));
  for (const auto& e : fs::directory_iterator(examples)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(ReadBytes(samples + "/" + name), ReadBytes(e.path().string())) << name;
  }
}

TEST(InstallTree, LicenceIsTheSourceTreesLicence) {
  EXPECT_EQ(ReadBytes(Installed("share/doc/vokabo/copyright")), ReadBytes(Source("LICENSE")));
}

// The README as the source tree has it, but for its links to the guide and the
// changelog, which point where those are installed.
TEST(InstallTree, TheGuideAndTheReadmeAreTheSourceTrees) {
  EXPECT_EQ(ReadBytes(Installed("share/doc/vokabo/navod.html")), ReadBytes(Source("docs/navod.html")));
  QString readme = QString::fromStdString(ReadBytes(Source("README.md")));
  readme.replace("docs/navod.html", "navod.html").replace("](CHANGELOG)", "](changelog.gz)");
  EXPECT_EQ(ReadBytes(Installed("share/doc/vokabo/README.md")), readme.toStdString());
}

// Every file the installed README links to or shows is there beside it.
TEST(InstallTree, TheReadmesLinksAndPicturesAreInTheDocumentationFolder) {
  const std::string readme = ReadBytes(Installed("share/doc/vokabo/README.md"));
  const QRegularExpression link(R"(\]\(([^)\s]+)\))");
  int pictures = 0, files = 0;
  for (auto it = link.globalMatch(QString::fromStdString(readme)); it.hasNext();) {
    const std::string target = it.next().captured(1).toStdString();
    if (target.starts_with("http") || target.starts_with("#")) continue;
    ++files;
    pictures += target.ends_with(".png");
    EXPECT_TRUE(fs::is_regular_file(Installed("share/doc/vokabo/" + target))) << target;
  }
  EXPECT_GT(pictures, 0) << "the README links to no picture";
  EXPECT_GT(files, pictures) << "the README links to the guide and the changelog";
}

// The programs find the guide from their own folder; away from the installation (a
// program copied elsewhere) there is none, and F1 then opens nothing.
TEST(InstallTree, TheProgramsFindTheInstalledGuide) {
  EXPECT_EQ(product::GuideFile(Installed("bin")),
            fs::path(Installed("share/doc/vokabo/navod.html")).lexically_normal().string());
  const std::string elsewhere = (fs::path(Root()) / "usr/share/icons").string();
  EXPECT_EQ(product::GuideFile(elsewhere), "");
}

// The guide is a well-formed page in Czech that explains every error text the
// programs' files can end in, besides the two of the drill.
TEST(InstallTree, TheGuideNamesEveryErrorText) {
  QFile file(QString::fromStdString(Installed("share/doc/vokabo/navod.html")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString text, lang;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement && xml.name() == u"html")
      lang = xml.attributes().value("lang").toString();
    if (token == QXmlStreamReader::Characters) text += xml.text();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_EQ(lang, "cs");
  text = text.simplified();
  for (int code : {2, 3, 4, 5, 19, 32, 101, 206, 1117}) {
    const QString message = vcl::WithFullStop(QString::fromStdString(rtl::EInOutError(code).Message()));
    EXPECT_TRUE(text.contains(message)) << message.toStdString();
  }
  for (const char* message : {"List index out of bounds (", "is not a valid integer value.",
                              "Není vyplněn název slovkíku!", "Slovník s tímto názvem již existuje!"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(message))) << message;
}

TEST(DesktopEntries, PassDesktopFileValidate) {
  for (const std::string program : kPrograms) {
    const Finished run = RunProgram("desktop-file-validate", {QString::fromStdString(Installed(DesktopEntry(program)))},
                                    ToolEnvironment(), QString::fromStdString(Root()));
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err.toStdString();
    EXPECT_EQ(run.out + run.err, "") << program;  // no warning and no hint either
  }
}

TEST(DesktopEntries, StartTheLauncherForTheirProgram) {
  for (const std::string program : kPrograms) {
    auto keys = DesktopKeys(Installed(DesktopEntry(program)));
    // The editor takes a word list's file: a file manager offers it for their types.
    const bool editor = program == "editor";
    EXPECT_EQ(keys["Exec"], std::string(kPrefix) + "/libexec/vokabo/launch " + program + (editor ? " %f" : ""));
    EXPECT_EQ(keys["MimeType"], editor ? "text/csv;text/tab-separated-values;application/x-kvtml;" : "") << program;
    const std::string launcher = Root() + keys["Exec"].substr(0, keys["Exec"].find(' '));
    EXPECT_EQ(::access(launcher.c_str(), X_OK), 0) << launcher;
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Categories"], "Education;Languages;");
    EXPECT_EQ(keys["Icon"], "vokabo");
    EXPECT_NE(keys["Name[cs]"], "") << program;
    EXPECT_NE(keys["Comment[cs]"], "") << program;
  }
}

TEST(Metainfo, PassesAppstreamcliValidate) {
  for (const std::string program : kPrograms) {
    const Finished run =
        RunProgram("appstreamcli", {"validate", "--no-net", QString::fromStdString(Installed(Metainfo(program)))},
                   ToolEnvironment(), QString::fromStdString(Root()));
    EXPECT_EQ(run.exitCode, 0) << program << ":\n" << run.out.toStdString() << run.err.toStdString();
  }
  // The whole tree: each metainfo file with the desktop entry and icon it names.
  const Finished tree = RunProgram("appstreamcli", {"validate-tree", "--no-net", QString::fromStdString(Root())},
                                   ToolEnvironment(), QString::fromStdString(Root()));
  EXPECT_EQ(tree.exitCode, 0) << tree.out.toStdString() << tree.err.toStdString();
}

// The elements of a metainfo file that the menu and software centres use, by name and
// language ("summary" and "summary@cs").
std::multimap<QString, QString> MetainfoElements(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  std::multimap<QString, QString> elements;
  QXmlStreamReader xml(&file);
  const QStringList texts = {"id", "name", "summary", "p", "launchable", "binary", "project_license", "mediatype"};
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    const QString lang = xml.attributes().value("xml:lang").toString();
    const QString key = lang.isEmpty() ? name : name + "@" + lang;
    if (name == "release") {
      elements.emplace(key, xml.attributes().value("version").toString());
    } else if (name == "content_rating") {
      elements.emplace(key, xml.attributes().value("type").toString());
    } else if (texts.contains(name)) {
      elements.emplace(key, xml.readElementText().simplified());
    }
  }
  EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
  return elements;
}

// Software centres learn from the metainfo which files the editor opens, and a file
// manager from the desktop entry: the same types in both.
TEST(Metainfo, TheEditorsMediaTypesAreItsDesktopEntrysMimeTypes) {
  const auto elements = MetainfoElements(Installed(Metainfo("editor")));
  std::string types;
  for (auto [at, end] = elements.equal_range("mediatype"); at != end; ++at) types += at->second.toStdString() + ";";
  EXPECT_EQ(types, DesktopKeys(Installed(DesktopEntry("editor")))["MimeType"]);
  EXPECT_EQ(MetainfoElements(Installed(Metainfo("trainer"))).count("mediatype"), 0u);
}

TEST(Metainfo, NamesItsDesktopEntryAndProgramInEnglishAndCzech) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    const auto elements = MetainfoElements(Installed(Metainfo(program)));
    auto one = [&](const char* key) {
      EXPECT_EQ(elements.count(key), 1u) << key;
      return elements.count(key) ? elements.find(key)->second.toStdString() : std::string();
    };
    const std::string id = "invalid.vokabo." + program;
    EXPECT_EQ(one("id"), id);
    EXPECT_EQ(one("launchable"), "vokabo-" + program + ".desktop");
    EXPECT_TRUE(fs::exists(Installed("share/applications/" + one("launchable"))));
    EXPECT_EQ(one("binary"), "vokabo-" + program);
    EXPECT_TRUE(fs::exists(Installed("bin/" + one("binary"))));
    EXPECT_EQ(one("project_license"), "MIT");
    EXPECT_EQ(one("release"), VOKABO_VERSION);
    EXPECT_EQ(one("content_rating"), "oars-1.1");
    for (const char* key : {"name", "name@cs", "summary", "summary@cs"}) EXPECT_NE(one(key), "") << key;
    EXPECT_GE(elements.count("p"), 1u);
    EXPECT_GE(elements.count("p@cs"), 1u);
  }
}

// What the release holds, in each program's description, in English and in Czech: the
// three programs by name.
TEST(Metainfo, TheDescriptionNamesTheThreePrograms) {
  for (const std::string program : kPrograms) {
    const auto elements = MetainfoElements(Installed(Metainfo(program)));
    for (const char* key : {"p", "p@cs"}) {
      QString description;
      for (auto [at, end] = elements.equal_range(key); at != end; ++at) description += at->second + "\n";
      for (const char* name : {"vokabo-trainer", "vokabo-editor", "vokabo-convert"})
        EXPECT_TRUE(description.contains(name)) << program << " " << key << " lacks " << name << ":\n"
                                                << description.toStdString();
    }
  }
}

// ---- the changelog: one entry per release, the one place a release is described ----

struct Release {
  std::string version, date;  // date as YYYY-MM-DD
  bool operator==(const Release&) const = default;
};

void PrintTo(const Release& r, std::ostream* os) { *os << r.version << " of " << r.date; }

struct Changelog {
  std::vector<Release> releases;  // newest first
  std::vector<std::string> signers;
  std::vector<std::string> problems;
};

// Reads a changelog in Debian's format: "vokabo (VERSION) unstable; urgency=medium",
// the changes, and the line " -- SIGNER  DATE" with the date as RFC 2822 gives it.
Changelog ParseChangelog(const std::string& text) {
  Changelog log;
  static const QRegularExpression header(R"(^vokabo \(([0-9][^ ()]*)\) [a-z-]+; urgency=[a-z]+$)");
  static const QRegularExpression trailer(
      R"(^ -- (.+)  ([A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} [+-][0-9]{4})$)");
  bool inEntry = false;
  for (const QString& line : QString::fromStdString(text).split('\n')) {
    if (const auto h = header.match(line); h.hasMatch()) {
      if (inEntry) log.problems.push_back("an entry without a signature line");
      log.releases.push_back({h.captured(1).toStdString(), ""});
      inEntry = true;
    } else if (line.startsWith(" --")) {
      const auto t = trailer.match(line);
      const QDateTime when = QDateTime::fromString(t.captured(2), Qt::RFC2822Date);
      if (!inEntry || !t.hasMatch() || !when.isValid()) {
        log.problems.push_back("a bad signature line: " + line.toStdString());
        continue;
      }
      log.releases.back().date = when.toUTC().date().toString(Qt::ISODate).toStdString();
      log.signers.push_back(t.captured(1).toStdString());
      inEntry = false;
    } else if (!line.isEmpty() && !line.startsWith("  ")) {
      log.problems.push_back("a line outside the format: " + line.toStdString());
    }
  }
  if (inEntry) log.problems.push_back("the last entry has no signature line");
  return log;
}

std::string Gunzipped(const std::string& path) {
  const Finished run =
      RunProgram("gzip", {"-dc", QString::fromStdString(path)}, ToolEnvironment(), QString::fromStdString(Root()));
  EXPECT_EQ(run.exitCode, 0) << path << ": " << run.err.toStdString();
  return run.out.toStdString();
}

TEST(Changelog, IsInstalledAsTheDebianChangelogSignedByThePackagesMaintainer) {
  const std::string source = ReadBytes(Source("CHANGELOG"));
  const std::string installed = Gunzipped(Installed("share/doc/vokabo/changelog.gz"));
  const Changelog log = ParseChangelog(installed);
  EXPECT_EQ(log.problems, std::vector<std::string>{});
  ASSERT_FALSE(log.signers.empty());
  // One signer, the project or a maintainer with an address, for every entry; the
  // rest is the source's, byte for byte.
  const std::string signer = log.signers.front();
  EXPECT_TRUE(signer == "the Vokabo authors" ||
              QRegularExpression("^[^<>]+ <[^<> ]+@[^<> ]+>$").match(QString::fromStdString(signer)).hasMatch())
      << signer;
  for (const std::string& s : log.signers) EXPECT_EQ(s, signer);
  std::string unsigned_ = installed;
  for (size_t at = 0; (at = unsigned_.find("\n -- " + signer + "  ", at)) != std::string::npos; ++at)
    unsigned_.replace(at + 5, signer.size(), "the Vokabo authors");
  EXPECT_EQ(unsigned_, source);
  // Signed by a maintainer with an address, Debian's own reader takes it without a word.
  if (signer != "the Vokabo authors") {
    const std::string plain = (fs::temp_directory_path() / ("vokabo-changelog-" + std::to_string(::getpid()))).string();
    testsupport::WriteBytes(plain, installed);
    const Finished parsed = RunProgram("dpkg-parsechangelog", {"-l", QString::fromStdString(plain), "-S", "Version"},
                                       ToolEnvironment(), QString::fromStdString(Root()));
    fs::remove(plain);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_EQ(parsed.err.toStdString(), "");
    EXPECT_EQ(parsed.out.trimmed().toStdString(), VOKABO_VERSION);
  }
}

TEST(Changelog, TheVersionTheMetainfoAndTheManualPagesAgreeWithIt) {
  const Changelog log = ParseChangelog(ReadBytes(Source("CHANGELOG")));
  ASSERT_FALSE(log.releases.empty());
  EXPECT_EQ(log.releases.front().version, VOKABO_VERSION);
  for (size_t i = 1; i < log.releases.size(); ++i)
    EXPECT_GE(log.releases[i - 1].date, log.releases[i].date) << "newest first";
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    // Every release of the changelog, and no other, in the metainfo's releases.
    QFile file(QString::fromStdString(Installed(Metainfo(program))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<Release> releases;
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"release")
        releases.push_back({xml.attributes().value("version").toString().toStdString(),
                            xml.attributes().value("date").toString().toStdString()});
    EXPECT_EQ(releases, log.releases);
    // The manual page is dated the latest release.
    const std::string page = ReadBytes(Source("man/vokabo-" + program + ".1.in"));
    const std::string th = page.substr(0, page.find('\n'));
    EXPECT_NE(th.find(" 1 " + log.releases.front().date + " "), std::string::npos) << th;
  }
}

// Mean difference of two pictures' premultiplied channels, 0 (the same) to 255, inside
// their outermost ring of pixels: the windows' drawing insets the tile's edge by half a
// pixel at any size, which the scalable picture cannot do at every size.
double MeanDifferenceInside(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double sum = 0;
  int channels = 0;
  for (int row = 1; row < x.height() - 1; ++row)
    for (int col = 1; col < x.width() - 1; ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
      channels += 4;
    }
  return sum / channels;
}

class Icon : public ::testing::TestWithParam<int> {};

// Each PNG is its size and shows the picture the main windows draw at that size. The
// two renderers' edge smoothing differs by up to 2 of 255 on average; the tile alone,
// without book and letter, differs by 45 or more, the picture upside down by 18.
TEST_P(Icon, IsThePictureTheWindowsDrawAtItsSize) {
  vcl::EnsureQtApplication();
  const int size = GetParam();
  const std::string file =
      "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/vokabo.png";
  const QImage icon(QString::fromStdString(Installed(file)));
  ASSERT_FALSE(icon.isNull()) << file;
  ASSERT_EQ(icon.size(), QSize(size, size));
  EXPECT_LT(MeanDifferenceInside(icon, vcl::PixmapOf(product::DrawLogo(size)).toImage()), 4.0) << file;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icon, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

struct ManLocale {
  const char* name;
  const char* lang;  // nullptr: LANG unset, as in a bare console or a cron job
  // A caption of each page as it must come out: the trainer's, then the editor's.
  const char* trainerCaption;
  const char* editorCaption;
};

void PrintTo(const ManLocale& c, std::ostream* os) { *os << c.name; }

class ManPages : public ::testing::TestWithParam<ManLocale> {
 protected:
  // The installed page as `man --warnings` renders it in the row's locale.
  static Finished render(const std::string& page) {
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    if (GetParam().lang) env.insert("LANG", GetParam().lang);
    env.insert("MANWIDTH", "200");
    return RunProgram("man", {"--warnings", "-l", QString::fromStdString(Installed(page))}, env,
                      QString::fromStdString(Root()));
  }
  // A page's source holds no letter beyond ASCII, which would depend on the locale.
  static bool sourceIsAscii(const std::string& program) {
    const std::string source = ReadBytes(Source("man/vokabo-" + program + ".1.in"));
    return std::all_of(source.begin(), source.end(), [](char c) { return (c & 0x80) == 0; });
  }
};

// The pages write their Czech letters as groff escapes: in UTF-8 they come out as the
// letters, in ASCII as the letters without their accents, and in neither case does
// groff warn.
TEST_P(ManPages, RenderWithoutWarningsAndNameTheInstalledSamples) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string page = "share/man/man1/vokabo-" + program + ".1.gz";
    const Finished run = render(page);
    EXPECT_EQ(run.exitCode, 0) << page;
    EXPECT_EQ(run.err.toStdString(), "") << page;
    EXPECT_TRUE(run.out.contains(QString::fromStdString("vokabo-" + program + " - "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString(kPrefix) + "/share/vokabo/samples/slovnik")) << run.out.toStdString();
    const char* caption = program == "trainer" ? GetParam().trainerCaption : GetParam().editorCaption;
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(caption))) << caption << " in:\n" << run.out.toStdString();
  }
  for (const std::string program : kPrograms) EXPECT_TRUE(sourceIsAscii(program)) << program;
}

// The converter's page the same way: its Czech captions in both locales, no warning,
// and a source in ASCII alone.
TEST_P(ManPages, TheConvertersPageRendersWithoutWarnings) {
  const Finished run = render("share/man/man1/vokabo-convert.1.gz");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err.toStdString(), "");
  EXPECT_TRUE(run.out.contains("vokabo-convert - ")) << run.out.toStdString();
  const char* caption = GetParam().lang ? "\"Uložit úpravy\"" : "\"Ulozit upravy\"";
  EXPECT_TRUE(run.out.contains(QString::fromUtf8(caption))) << caption << " in:\n" << run.out.toStdString();
  EXPECT_TRUE(sourceIsAscii("convert"));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ManPages,
    ::testing::Values(ManLocale{"utf8", "C.UTF-8", "(\"Přeskočit\")", "(\"Vytvořit nový slovník\")"},
                      ManLocale{"lang_unset", nullptr, "(\"Preskocit\")", "(\"Vytvorit novy slovnik\")"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace installtest
