/*
 * Puts a filled rule, a picture label and a timer on top of Qt. The two controls hand a new widget
 * to TControl, which deletes it, and then place it; the timer has no widget and deletes its QTimer
 * itself. A timeout goes through tick to Application, which is given OnTimer to run.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtPicture.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/detail/Palette.h"

namespace vcl {
namespace {

class ShapeWidget : public QFrame {
 public:
  explicit ShapeWidget(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    // With no frame shape, this fill in the palette's Window colour is all that is drawn.
    setAutoFillBackground(true);
    applyColor();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColor();
  }

 private:
  void applyColor() {
    // Taken from the parent, because this widget's own Window colour is overwritten below.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColorOnWindow(clBlack, inherited));
    setPalette(p);  // the same colour again changes nothing, and sends no new event
  }
};

}  // namespace

TShape::TShape(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new ShapeWidget(QtAccess::Parent(parent))) {
  QtAccess::Widget(*this).setGeometry(left, top, width, height);
}

TImage::TImage(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new QLabel(QtAccess::Parent(parent))) {
  QtAccess::Widget(*this).setGeometry(left, top, width, height);
}

void TImage::SetPicture(const TPicture& picture) {
  static_cast<QLabel&>(QtAccess::Widget(*this)).setPixmap(PixmapOf(picture));
}

TTimer::TTimer(TControl* owner, int intervalMs, bool enabled) : TComponent(owner), timer_(new QTimer) {
  timer_->setInterval(intervalMs);
  timer_->setTimerType(Qt::PreciseTimer);
  // The timer is also the connection's context, so deleting it ends the calls into this object.
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
  if (enabled) timer_->start();
}

TTimer::~TTimer() { delete timer_; }

void TTimer::SetInterval(int ms) { timer_->setInterval(ms); }
int TTimer::Interval() const { return timer_->interval(); }
bool TTimer::Enabled() const { return timer_->isActive(); }

void TTimer::SetEnabled(bool enabled) {
  // Starting a running QTimer begins its interval again: at 1000 ms, a repeated enable after 900
  // ms would put the tick off to 1900 ms.
  if (enabled == timer_->isActive()) return;
  if (enabled)
    timer_->start();  // the first tick comes one interval later
  else
    timer_->stop();
}

void TTimer::tick() {
  // Without a handler or an Application the tick is dropped and the timer runs on.
  if (OnTimer && Application) Application->Dispatch(OnTimer);
}

}  // namespace vcl
