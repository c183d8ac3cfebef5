#include "platform/vcl/Forms.h"

#include <QCloseEvent>
#include <QTimer>

#include "platform/rtl/CodePage.h"
#include "platform/vcl/Application.h"

namespace vcl {

TForm::TForm() : QWidget(nullptr, Qt::Window) { EnsureQtApplication(); }

void TForm::SetCaption(const AnsiString& caption) { setWindowTitle(rtl::AnsiToUnicode(caption)); }

AnsiString TForm::Caption() const { return rtl::UnicodeToAnsi(windowTitle()); }

void TForm::SetBorder(BorderStyle style, BorderIcons icons) {
  border_ = style;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (icons.minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.maximize) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  if (style == BorderStyle::Single) setFixedSize(size());
}

void TForm::SetClientSize(int width, int height) {
  if (border_ == BorderStyle::Single)
    setFixedSize(width, height);
  else
    resize(width, height);
}

void TForm::SetOuterSize(int width, int height) {
  outer_ = QSize(width, height);
  FitOuterSize();
}

void TForm::FitOuterSize() {
  if (outer_.isEmpty()) return;
  // Before the window manager has framed the window the frame is not known; the
  // client area then takes the whole size, and is shrunk once the frame shows.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize client = outer_ - frame;
  if (border_ == BorderStyle::Single)
    setFixedSize(client);
  else
    resize(client);
}

void TForm::SetPosition(int left, int top) { move(left, top); }

void TForm::Show() {
  if (isVisible()) {
    raise();  // a shown window only comes to the front
    activateWindow();
  } else {
    show();
  }
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!outer_.isEmpty() && !outerFitted_) {
    outerFitted_ = true;
    QTimer::singleShot(0, this, [this] { FitOuterSize(); });
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

}  // namespace vcl
