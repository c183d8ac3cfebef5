#include "platform/vcl/Forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/detail/Screen.h"

namespace vcl {
namespace {

// The window of a form: its size, position and frame, and what its showing and
// closing do.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm& form) : QWidget(nullptr, Qt::Window), form_(form) { setFont(ProgramFont()); }
  void SetBorder(BorderStyle style, BorderIcons icons);
  void SetClientSize(int width, int height);
  void SetOuterSize(int width, int height);
  void SetPosition(int left, int top);
  void Show();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void hideWhatLiesOutside();
  void fitOuterSize();
  void fitOnceFramed(int triesLeft);
  void keepOnScreen();
  QSize frameSize() const;
  TForm& form_;
  BorderStyle border_ = BorderStyle::Sizeable;
  bool maximizable_ = true;
  QSize outer_;
  bool shownOnce_ = false;
  bool positioned_ = false;
  QPoint position_;  // as the form gives it
  bool movedBeforeFramed_ = false;
};

FormWindow& windowOf(const TForm& form) { return static_cast<FormWindow&>(QtAccess::Widget(form)); }

}  // namespace

// A form has no owner but the application object; it owns its window as every control
// owns its widget.
TForm::TForm() : TWinControl(nullptr, new FormWindow(*this)) {}

void TForm::SetCaption(const String& caption) { windowOf(*this).setWindowTitle(rtl::ToQString(caption)); }
String TForm::Caption() const { return rtl::FromQString(windowOf(*this).windowTitle()); }
void TForm::SetBorder(BorderStyle style, BorderIcons icons) { windowOf(*this).SetBorder(style, icons); }
void TForm::SetClientSize(int width, int height) { windowOf(*this).SetClientSize(width, height); }
void TForm::SetOuterSize(int width, int height) { windowOf(*this).SetOuterSize(width, height); }
void TForm::SetPosition(int left, int top) { windowOf(*this).SetPosition(left, top); }
void TForm::Show() { windowOf(*this).Show(); }
void TForm::Close() { windowOf(*this).close(); }

void FormWindow::SetBorder(BorderStyle style, BorderIcons icons) {
  border_ = style;
  maximizable_ = icons.maximize;
  Qt::WindowFlags flags =
      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.maximize) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  SetClientSize(width(), height());
}

void FormWindow::SetClientSize(int width, int height) {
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

void FormWindow::SetOuterSize(int width, int height) {
  outer_ = QSize(width, height);
  fitOuterSize();
}

void FormWindow::fitOuterSize() {
  if (outer_.isEmpty()) return;
  SetClientSize(outer_.width() - frameSize().width(), outer_.height() - frameSize().height());
}

QSize FormWindow::frameSize() const { return frameGeometry().size() - geometry().size(); }

void FormWindow::fitOnceFramed(int triesLeft) {
  // The window manager frames a window some time after it is shown; until then the
  // frame counts as nothing. Without a window manager it never comes, and the client
  // area keeps the whole size.
  QTimer::singleShot(50, this, [this, triesLeft] {
    const QSize frame = frameSize();
    if (frame.width() > 0 || frame.height() > 0) {
      fitOuterSize();
      keepOnScreen();
    } else if (triesLeft > 0) {
      fitOnceFramed(triesLeft - 1);
    }
  });
}

void FormWindow::SetPosition(int left, int top) {
  positioned_ = true;
  position_ = QPoint(left, top);
  move(position_);
}

void FormWindow::keepOnScreen() {
  if (!positioned_) return;
  QScreen* screen = ScreenAt(position_);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The position is that of the frame's top-left corner, which the window manager puts
  // there when the window is first shown.
  if (!frameSize().isNull()) {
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

void FormWindow::Show() {
  if (isMinimized()) {
    showNormal();
  } else if (isVisible()) {
    raise();  // a shown window only comes to the front
    activateWindow();
  } else {
    show();
  }
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  hideWhatLiesOutside();
  if (!shownOnce_) {
    shownOnce_ = true;
    keepOnScreen();
    fitOnceFramed(40);
  }
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  hideWhatLiesOutside();
}

void FormWindow::hideWhatLiesOutside() {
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

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application && Application->MainForm() == &form_) Application->Terminate();
}

}  // namespace vcl
