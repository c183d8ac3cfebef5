#include "platform/vcl/Forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/detail/Screen.h"

namespace vcl {

TForm::TForm() : QWidget(nullptr, Qt::Window), TWinControl(static_cast<QWidget&>(*this)) { setFont(ProgramFont()); }

void TForm::SetCaption(const String& caption) { setWindowTitle(rtl::ToQString(caption)); }

String TForm::Caption() const { return rtl::FromQString(windowTitle()); }

void TForm::SetBorder(BorderStyle style, BorderIcons icons) {
  border_ = style;
  maximizable_ = icons.maximize;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (icons.minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.maximize) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  SetClientSize(width(), height());
}

void TForm::SetClientSize(int width, int height) {
  if (border_ == BorderStyle::Sizeable) {
    resize(width, height);
  } else if (maximizable_) {
    // A fixed border with a maximise box: window managers maximise only a window that
    // may grow, so this one may, but never shrinks below its size.
    setMinimumSize(width, height);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width, height);
  } else {
    setFixedSize(width, height);
  }
}

void TForm::SetOuterSize(int width, int height) {
  outer_ = QSize(width, height);
  FitOuterSize();
}

void TForm::FitOuterSize() {
  if (outer_.isEmpty()) return;
  SetClientSize(outer_.width() - FrameSize().width(), outer_.height() - FrameSize().height());
}

QSize TForm::FrameSize() const { return frameGeometry().size() - geometry().size(); }

void TForm::FitOnceFramed(int triesLeft) {
  // The window manager frames a window some time after it is shown; until then the
  // frame counts as nothing. Without a window manager it never comes, and the client
  // area keeps the whole size.
  QTimer::singleShot(50, this, [this, triesLeft] {
    const QSize frame = FrameSize();
    if (frame.width() > 0 || frame.height() > 0) {
      FitOuterSize();
      KeepOnScreen();
    } else if (triesLeft > 0) {
      FitOnceFramed(triesLeft - 1);
    }
  });
}

void TForm::SetPosition(int left, int top) {
  positioned_ = true;
  position_ = QPoint(left, top);
  move(position_);
}

void TForm::KeepOnScreen() {
  if (!positioned_) return;
  QScreen* screen = ScreenAt(position_);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The position is that of the frame's top-left corner, which the window manager puts
  // there when the window is first shown.
  if (!FrameSize().isNull()) {
    // Framed: its outer rectangle is known, and moving it places that rectangle. A window
    // the manager has put elsewhere on the screen stays where it is.
    const QRect outer = frameGeometry();
    if (area.contains(outer) && !movedBeforeFramed_) return;
    const QPoint fit = KeepInside(position_, outer.size(), area);
    if (fit != outer.topLeft()) PlaceFrame(this, fit);
    return;
  }
  // Being shown, not yet framed: a first guess with the frame the program's other
  // windows have, so that the window seldom moves once it is seen.
  const QSize outer = outer_.isEmpty() ? size().grownBy(WindowFrameMargins()) : outer_;
  const QPoint fit = KeepInside(position_, outer, area);
  if (fit == position_) return;
  movedBeforeFramed_ = true;
  PlaceFrame(this, fit);
}

void TForm::Show() {
  if (isMinimized()) {
    showNormal();
  } else if (isVisible()) {
    raise();  // a shown window only comes to the front
    activateWindow();
  } else {
    show();
  }
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  HideWhatLiesOutside();
  if (!shownOnce_) {
    shownOnce_ = true;
    KeepOnScreen();
    FitOnceFramed(40);
  }
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  HideWhatLiesOutside();
}

void TForm::HideWhatLiesOutside() {
  // A control placed wholly outside the client area (a scratch list below it) cannot be
  // seen, so it is no tab stop and screen readers do not meet it either; it comes back
  // when the window grows over it, maximised.
  static const char* const kOutside = "vclOutsideClientArea";
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow()) continue;
    const bool outside = !rect().intersects(control->geometry());
    if (outside && !control->isHidden()) {
      control->setProperty(kOutside, true);
      control->hide();
    } else if (!outside && control->property(kOutside).toBool()) {
      control->setProperty(kOutside, false);
      control->show();
    }
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

}  // namespace vcl
