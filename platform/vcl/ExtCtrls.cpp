#include "platform/vcl/ExtCtrls.h"

#include <QApplication>
#include <QEvent>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"

namespace vcl {

TShape::TShape(TWinControl* parent, int left, int top, int width, int height)
    : QFrame(QtAccess::Parent(parent)), TControl(static_cast<QWidget&>(*this)) {
  setGeometry(left, top, width, height);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  ApplyColor();
}

void TShape::ApplyColor() {
  const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette();
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColorOnWindow(clBlack, inherited));
  setPalette(p);  // the same colour again changes nothing, and sends no new event
}

void TShape::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyColor();
}

TImage::TImage(TWinControl* parent, int left, int top, int width, int height)
    : QLabel(QtAccess::Parent(parent)), TControl(static_cast<QWidget&>(*this)) {
  setGeometry(left, top, width, height);
}

void TImage::SetPicture(const QPixmap& picture) { setPixmap(picture); }

TTimer::TTimer(TControl* owner, int intervalMs, bool enabled) : QObject(QtAccess::Parent(owner)) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (enabled) timer_.start();
}

void TTimer::SetInterval(int ms) { timer_.setInterval(ms); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == timer_.isActive()) return;
  if (enabled)
    timer_.start();  // the first tick comes one interval later
  else
    timer_.stop();
}

void TTimer::Tick() {
  if (OnTimer && Application) Application->Dispatch(OnTimer);
}

}  // namespace vcl
