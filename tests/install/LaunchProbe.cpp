// A look into a started program from inside, for the install tests: a Qt plugin that
// any Qt program loads when QT_PLUGIN_PATH names this plugin's folder and
// QT_QPA_GENERIC_PLUGINS says "vokaboprobe". The program itself is the installed one,
// unchanged, started by the installed launcher on the offscreen platform.
//
// As soon as the program shows a window, the probe prints on standard output what a
// user would see, one "key=value" line each, and ends the program with exit code 0:
//
//   cwd=/tmp/home/.local/share/vokabo       the program's working directory
//   window=Vokabo 3.0                        each visible window's title, by title
//   combo=Angličtina - zvířata               each entry of that window's drop-down boxes
//   box=Invalid filename.                    the text of a message box, if one is open
//
// Without a window within 20 s it prints "timeout" and ends with exit code 3.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void Print(const char* key, const QString& value) {
  std::printf("%s=%s\n", key, value.toUtf8().constData());
}

void Report() {
  Print("cwd", QDir::currentPath());
  QList<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) windows.push_back(w);
  std::sort(windows.begin(), windows.end(),
            [](QWidget* a, QWidget* b) { return a->windowTitle() < b->windowTitle(); });
  for (QWidget* w : windows) {
    Print("window", w->windowTitle());
    for (QComboBox* combo : w->findChildren<QComboBox*>())
      for (int i = 0; i < combo->count(); ++i) Print("combo", combo->itemText(i));
    if (auto* box = qobject_cast<QMessageBox*>(w)) Print("box", box->text());
  }
}

class Probe : public QObject {
 public:
  Probe() {
    clock_.start();
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
  }

 private:
  void Look() {
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    const bool shown = std::any_of(all.begin(), all.end(), [](QWidget* w) { return w->isVisible(); });
    if (shown) {
      Report();
    } else if (clock_.elapsed() > 20000) {
      std::printf("timeout\n");
    } else {
      return;
    }
    std::fflush(stdout);
    // Straight out: the program may be inside a modal box's own event loop.
    std::_Exit(shown ? 0 : 3);
  }

  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace

class LaunchProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "LaunchProbe.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key == QLatin1String("vokaboprobe") ? new Probe : nullptr;
  }
};

#include "LaunchProbe.moc"
