// What the install tests share: where the installation under test is, and running a
// program with an environment of its own.
//
// The installation is the tree that VOKABO_INSTALL_ROOT names (an unpacked package),
// or else this build's staging made by the test install_tests.stage. Either holds the
// files under the prefix /usr, as the package installs them.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace installtest {

inline constexpr const char* kPrefix = "/usr";

// The root folder standing in for "/".
std::string Root();
// A file of the installation: "bin/vokabo-trainer" gives Root() + "/usr/bin/vokabo-trainer".
std::string Installed(const std::string& underPrefix);
// A file of the source tree.
std::string Source(const std::string& relative);
// Lines of a text file, "#" comments and empty lines left out.
std::vector<std::string> ListedLines(const std::string& path);
// The keys of a desktop entry file and their values.
std::map<std::string, std::string> DesktopKeys(const std::string& path);

// A desktop entry's Exec value as a program and its arguments, as a desktop runs it:
// split at its spaces (the entries quote nothing), "%f" the file opened, or left out
// when none is.
std::pair<QString, QStringList> ExecCommand(const std::string& exec, const QString& file = {});

struct Finished {
  int exitCode = -1;  // -1 when it did not end by itself within the time
  QString out;
  QString err;
};

// Runs a program in the folder, with exactly the given environment; waits up to 60 s.
Finished RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    const QString& folder);

}  // namespace installtest
