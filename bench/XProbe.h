// What the probes that measure a program from outside share: xdotool and xwininfo
// run for them, windows found by title, the screen read and its pixels counted, the
// time until something is seen on the screen, a process's peak memory, and a line of
// the table of times.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "bench/Harness.h"

namespace bench {

inline QString run(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

struct Window {
  QString id;
  QPoint origin;  // of the client area, on the screen
};

inline std::optional<Window> findWindow(const char* title) {
  const QString ids = run({"search", "--onlyvisible", "--name", QString::fromUtf8(title)});
  if (ids.isEmpty()) return std::nullopt;
  Window w{ids.split('\n').first(), {}};
  // Where the client area is on the screen, as xwininfo reads it (what xdotool's
  // getwindowgeometry prints is off by the frame under a window manager).
  QProcess info;
  info.start(QStringLiteral("xwininfo"), {"-id", w.id});
  info.waitForFinished(10000);
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    const QString l = line.trimmed();
    if (l.startsWith("Absolute upper-left X:")) w.origin.setX(l.section(':', 1).trimmed().toInt());
    if (l.startsWith("Absolute upper-left Y:")) w.origin.setY(l.section(':', 1).trimmed().toInt());
  }
  return w;
}

inline std::optional<Window> waitForWindow(const char* title, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    if (auto w = findWindow(title)) return w;
    QThread::msleep(20);
  }
  return std::nullopt;
}

inline QImage grab(const QRect& r) {
  // Inside the field's frame.
  return QGuiApplication::primaryScreen()->grabWindow(0, r.x() + 3, r.y() + 3, r.width() - 6, r.height() - 6).toImage();
}

struct Pixels {
  int dark = 0;       // text
  int light = 0;      // the field's white ground
  int highlight = 0;  // selection: bluish
  int all = 0;
};

inline Pixels count(const QImage& image) {
  Pixels p;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() < 300) ++p.dark;
      if (c.red() + c.green() + c.blue() > 600) ++p.light;
      if (c.blue() > 150 && c.red() < 120) ++p.highlight;
      ++p.all;
    }
  return p;
}

inline int differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Milliseconds from just before starting the xdotool command until the predicate holds,
// looked at from the start on: xdotool may take a while after it has clicked or typed
// (about 100 ms for a click here), and that is no part of the program's time.
inline double timeUntil(const QStringList& xdotool, const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.start(QStringLiteral("xdotool"), xdotool);
  double ms = -1;
  while (ms < 0 && t.elapsed() <= timeoutMs) {
    if (done()) ms = t.nsecsElapsed() / 1e6;
  }
  p.waitForFinished(10000);
  return ms;
}

inline long peakKb(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

inline QPoint centre(const Window& w, const QRect& r) { return w.origin + r.center(); }

inline QStringList clickAt(QPoint p) {
  return {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"};
}

// One line of a probe's table: the median, best and worst of the times, and the goal.
inline void PrintRow(const char* what, const Timing& t, const char* goal) {
  std::printf("  %s %10.1f ms %10.1f ms %10.1f ms   %s\n", PadRight(what, 52).c_str(), t.Median() * 1e3, t.Best() * 1e3,
              *std::max_element(t.seconds.begin(), t.seconds.end()) * 1e3, goal);
}

}  // namespace bench
