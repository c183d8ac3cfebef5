#include "platform/vcl/detail/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vcl {

QScreen* ScreenAt(QPoint point) {
  if (QScreen* screen = QGuiApplication::screenAt(point)) return screen;
  return QGuiApplication::primaryScreen();
}

QScreen* PointerScreen() { return ScreenAt(QCursor::pos()); }

QMargins WindowFrameMargins() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // While a window is being moved its frame and client area may be reported from
    // different moments; such a frame is no frame.
    const auto plausible = [](int m) { return m >= 0 && m <= 100; };
    if (!frame.isNull() && plausible(frame.left()) && plausible(frame.top()) && plausible(frame.right()) &&
        plausible(frame.bottom()))
      return frame;
  }
  return {};
}

void PlaceFrame(QWidget* window, QPoint topLeft) {
  // QWidget::move places the frame where Qt knows it. A window that is created but not
  // yet framed (on X11, until the window manager has framed it) has no frame Qt knows
  // of, so the move places its client area; the window manager then puts the frame
  // around it, so the client area goes where the frame's corner will leave it.
  const bool created = window->testAttribute(Qt::WA_WState_Created);
  if (!created || window->frameGeometry() != window->geometry()) {
    window->move(topLeft);
    return;
  }
  const QMargins guess = WindowFrameMargins();
  window->move(topLeft + QPoint(guess.left(), guess.top()));
}

QPoint CentredFrame(QSize size, QMargins frame, const QRect& area) {
  const QSize outer = size.grownBy(frame);
  const QPoint centred(area.left() + (area.width() - outer.width()) / 2,
                       area.top() + (area.height() - outer.height()) / 2);
  return KeepInside(centred, outer, area);
}

QPoint KeepInside(QPoint wanted, QSize outer, const QRect& area) {
  // Right and bottom first, so that a window larger than the area ends at its top left.
  const int x = std::max(std::min(wanted.x(), area.left() + area.width() - outer.width()), area.left());
  const int y = std::max(std::min(wanted.y(), area.top() + area.height() - outer.height()), area.top());
  return {x, y};
}

}  // namespace vcl
