#include "platform/vcl/detail/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <memory>

#include "platform/vcl/detail/Screen.h"

namespace vcl {
namespace {

// What a window manager's title bar needs to show the whole title: the title in a bold
// title font, the window's icon on the left and three buttons on the right, each a
// square a little taller than the text, and a button's room to spare.
int TitleBarWidth(const QString& title) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetricsF fm(font);
  const int button = qCeil(fm.height()) + 8;
  return qCeil(fm.horizontalAdvance(title)) + 5 * button;
}

// Qt's own box takes its width from limits of its own (half the screen, at most 500
// pixels, then 1000) and from the title in a small font. This one widens the label to
// the whole message, wraps only beyond two thirds of the screen, makes room for the
// title, and is centred when that size is known.
class FittedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // Qt sizes and places the box here
    if (!event->spontaneous()) {
      // A box whose window was made ahead stands below the windows made since, where no
      // window manager puts a window shown on top.
      raise();
      fit();
      centre();
      centreOnceFramed(kFramingTries);
    }
  }
  // Qt's box sizes itself again at every new layout.
  bool event(QEvent* event) override {
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) fit();
    return done;
  }

 private:
  void fit();
  void centre();
  void centreOnceFramed(int triesLeft);
  // How long a window manager may take to frame the box: 40 looks, 50 ms apart.
  static constexpr int kFramingTries = 40;
};

void FittedMessageBox::fit() {
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  QScreen* screen = PointerScreen();
  if (!label || !layout() || !screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = WindowFrameMargins();
  const int frameWidth = frame.left() + frame.right();

  // The label's need: its longest line in its own font, with its indent and margins.
  const QFontMetricsF fm(label->font());
  qreal longest = 0;
  for (const QString& line : label->text().split(u'\n')) longest = std::max(longest, fm.horizontalAdvance(line));
  const QMargins m = label->contentsMargins();
  const int need = qCeil(longest) + 1 + m.left() + m.right() + std::max(label->indent(), 0) + 2 * label->margin() +
                   2 * label->frameWidth();
  label->setWordWrap(false);
  label->setMinimumWidth(need);
  layout()->activate();
  const int besides = layout()->totalMinimumSize().width() - need;  // the icon, spacing, margins
  const int limit = area.width() * 2 / 3 - frameWidth;
  if (besides + need > limit) {
    label->setWordWrap(true);
    label->setMinimumWidth(std::max(limit - besides, need / 8));
    layout()->activate();
  }

  const int width =
      std::min(std::max(layout()->totalMinimumSize().width(), TitleBarWidth(windowTitle())), area.width() - frameWidth);
  const int height =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalMinimumSize().height();
  setFixedSize(width, height);
  // The label's changes above asked for a new layout, which would only come back here.
  QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

void FittedMessageBox::centre() {
  QScreen* screen = PointerScreen();
  if (!screen) return;
  PlaceFrame(this, CentredFrame(size(), WindowFrameMargins(), screen->availableGeometry()));
}

void FittedMessageBox::centreOnceFramed(int triesLeft) {
  // Shown before any window of the program was framed, the box was centred with a
  // frame it did not know yet; once the window manager has framed it, it is centred
  // by that frame (a box centred by a known frame stays where it is).
  QTimer::singleShot(50, this, [this, triesLeft] {
    if (!isVisible()) return;
    if (frameGeometry() == geometry()) {
      if (triesLeft > 0) centreOnceFramed(triesLeft - 1);
      return;
    }
    QScreen* screen = PointerScreen();
    if (!screen) return;
    const QRect outer = frameGeometry();
    const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                         outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
    const QPoint centred = CentredFrame(size(), frame, screen->availableGeometry());
    if (centred != outer.topLeft()) PlaceFrame(this, centred);
  });
}

std::unique_ptr<QMessageBox> makeBox(BoxKind kind, const QString& title, const QString& text) {
  auto box = std::make_unique<FittedMessageBox>(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                                                title, text, QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace

PreparedBoxes::PreparedBoxes() = default;
PreparedBoxes::~PreparedBoxes() = default;

void PreparedBoxes::Prepare(const QString& title) {
  information_ = makeBox(BoxKind::Information, title, QString());
  information_->ensurePolished();  // the style, the palette and the fonts of its widgets
  information_->layout()->activate();
  information_->winId();  // its window, made and not shown
  TitleBarWidth(title);   // the title bar's font found and loaded
}

void PreparedBoxes::Show(BoxKind kind, const QString& title, const QString& text) {
  std::unique_ptr<QMessageBox> box;
  if (kind == BoxKind::Information && information_ && information_->windowTitle() == title) {
    box = std::move(information_);
    box->setText(text);
  } else {
    box = makeBox(kind, title, text);
  }
  box->exec();
}

bool AskMessageBox(const QString& title, const QString& text) {
  FittedMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
  // The programs speak Czech whatever the user's locale, and so do their questions.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace vcl
