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
//   edit=slovicka                            the text of each of its one-line fields
//   box=Invalid filename.                    the text of a message box, if one is open
//
// With VOKABO_PROBE_HELP set, it then presses F1 in each window and clicks the label
// "Návod: README.md", and reports what the program opened with the desktop's programs
// (caught by a handler of file addresses, so no browser starts) and the pointer over
// the label:
//
//   opened=file:///usr/share/doc/vokabo/navod.html
//   home=pointing hand                       or "arrow"
//
// Without a window within 20 s it prints "timeout" and ends with exit code 3.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>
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

void Print(const char* key, const QString& value) { std::printf("%s=%s\n", key, value.toUtf8().constData()); }

// Stands for the desktop's program for files.
class FileOpener : public QObject {
  Q_OBJECT

 public slots:
  void open(const QUrl& url) { Print("opened", url.toString()); }
};

void PressHelpAndClickHome(const QList<QWidget*>& windows) {
  static FileOpener opener;
  QDesktopServices::setUrlHandler("file", &opener, "open");
  for (QWidget* w : windows) {
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    for (QLabel* label : w->findChildren<QLabel*>()) {
      if (!label->text().startsWith(QString::fromUtf8("Návod"))) continue;
      Print("home", label->cursor().shape() == Qt::PointingHandCursor ? "pointing hand" : "arrow");
      const QPointF at = label->rect().center();
      const QPointF global = label->mapToGlobal(at);
      QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(label, &down);
      QApplication::sendEvent(label, &up);
    }
  }
}

void Report() {
  Print("cwd", QDir::currentPath());
  QList<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) windows.push_back(w);
  std::sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) { return a->windowTitle() < b->windowTitle(); });
  for (QWidget* w : windows) {
    Print("window", w->windowTitle());
    for (QComboBox* combo : w->findChildren<QComboBox*>())
      for (int i = 0; i < combo->count(); ++i) Print("combo", combo->itemText(i));
    for (QLineEdit* edit : w->findChildren<QLineEdit*>())
      if (!qobject_cast<QComboBox*>(edit->parentWidget())) Print("edit", edit->text());
    if (auto* box = qobject_cast<QMessageBox*>(w)) Print("box", box->text());
  }
  if (qEnvironmentVariableIsSet("VOKABO_PROBE_HELP")) PressHelpAndClickHome(windows);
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
