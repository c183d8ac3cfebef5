/*
 * Finds the pointer's screen, measures frame thickness from a window already shown, and clamps a
 * window's position to an area, with no state kept between calls.
 */
#include "platform/vcl/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vcl {

QScreen* PointerScreen() {
  // screenAt gives null when no screen covers the pointer.
  if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) return screen;
  return QGuiApplication::primaryScreen();
}

QMargins WindowFrameMargins() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    // Equal rectangles show no frame, so the search goes on; if none differs, the margins are
    // zero.
    if (outer != inner)
      return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
              outer.bottom() - inner.bottom()};
  }
  return {};
}

QPoint KeepInside(QPoint wanted, QSize outer, const QRect& area) {
  // Right and bottom first, so that a window larger than the area ends at its top left.
  const int x = std::max(std::min(wanted.x(), area.left() + area.width() - outer.width()), area.left());
  // With top 0, height 600 and outer height 200, a wanted y of 500 becomes 400, and -20 becomes 0.
  const int y = std::max(std::min(wanted.y(), area.top() + area.height() - outer.height()), area.top());
  return {x, y};
}

}  // namespace vcl
