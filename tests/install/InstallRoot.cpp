/*
 * Finds the files of the installation and of the source tree, reads simple line-based files and
 * runs programs for the install tests. Installed builds on Root, and DesktopKeys on ListedLines.
 * ExecCommand only splits a command; RunProgram is what starts one.
 */
#include "tests/install/InstallRoot.h"

#include <QProcess>
#include <cstdlib>
#include <fstream>

namespace installtest {

std::string Root() {
  const char* root = std::getenv("VOKABO_INSTALL_ROOT");
  // A variable set to an empty value counts as unset.
  return root && *root ? root : VOKABO_STAGE;
}

std::string Installed(const std::string& underPrefix) { return Root() + kPrefix + "/" + underPrefix; }

std::string Source(const std::string& relative) { return std::string(VOKABO_SOURCE_DIR) + "/" + relative; }

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> ListedLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// Group headers have no "=" and are dropped, so keys of all groups share one map and a repeated
// key keeps its last value.
std::map<std::string, std::string> DesktopKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  for (const std::string& line : ListedLines(path)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

Finished RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    const QString& folder) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start();
  Finished result;
  if (!process.waitForStarted(10000)) {
    result.err = process.errorString();
    return result;
  }
  const bool ended = process.waitForFinished(60000);
  // Waiting again after the kill lets the process end before its remaining output is read;
  // exitCode stays -1, as it does after a crash.
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  if (ended && process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

std::pair<QString, QStringList> ExecCommand(const std::string& exec, const QString& file) {
  QStringList words = QString::fromStdString(exec).split(u' ', Qt::SkipEmptyParts);
  const QString program = words.isEmpty() ? QString() : words.takeFirst();
  QStringList arguments;
  // The file is put in after the split, so a path with spaces stays one argument.
  for (const QString& word : words) {
    if (word != u"%f")
      arguments << word;
    else if (!file.isEmpty())
      arguments << file;
  }
  return {program, arguments};
}

}  // namespace installtest
