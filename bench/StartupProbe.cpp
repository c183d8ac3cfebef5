// A look at a started program from inside, for startup_bench: a Qt plugin that any Qt
// program loads when QT_PLUGIN_PATH names this plugin's folder and
// QT_QPA_GENERIC_PLUGINS says "vokabostartup". The program itself is unchanged.
//
// At the first paint of a window it waits for that paint to end (the window's picture
// handed to the platform, on X11 flushed to the server) and then prints the time of
// the monotonic clock, "painted_ns=N", and the window's title, and ends the program at
// once with exit code 0. Without a paint within 20 s it prints "timeout" and ends with
// exit code 3.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class Probe : public QObject {
 public:
  Probe() {
    qApp->installEventFilter(this);
    QTimer::singleShot(20000, this, [] {
      std::printf("timeout\n");
      std::fflush(stdout);
      std::_Exit(3);
    });
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && widget->window()->isVisible()) {
        seen_ = true;
        const QString title = widget->window()->windowTitle();
        // A zero timer runs once the event loop is back: after the whole paint and its flush.
        QTimer::singleShot(0, [title] {
          timespec now{};
          clock_gettime(CLOCK_MONOTONIC, &now);
          std::printf("painted_ns=%lld\nwindow=%s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                      title.toUtf8().constData());
          std::fflush(stdout);
          std::_Exit(0);
        });
      }
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

class StartupProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartupProbe.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key == QLatin1String("vokabostartup") ? new Probe : nullptr;
  }
};

#include "StartupProbe.moc"
