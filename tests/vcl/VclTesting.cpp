#include "tests/vcl/VclTesting.h"

#include <algorithm>

#include <QImage>
#include <QTest>
#include <QWindow>

namespace vcl {
void PrintTo(BoxKind kind, std::ostream* os) { *os << (kind == BoxKind::Error ? "Error" : "Information"); }
}  // namespace vcl

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vcltest {

void PrintTo(const Box& box, std::ostream* os) {
  vcl::PrintTo(box.kind, os);
  *os << " box \"" << box.title.toStdString() << "\": \"" << box.text.toStdString() << '"';
}

void RecordingPresenter::Show(vcl::BoxKind kind, const QString& title, const QString& text) {
  boxes.push_back({kind, title, text});
  if (whileOpen) whileOpen();
}

void VclTest::SetUp() {
  app_ = std::make_unique<vcl::TApplication>();
  app_->SetTitle("Vokabo 3.0"_a);
  auto presenter = std::make_unique<RecordingPresenter>();
  presenter_ = presenter.get();
  app_->SetBoxPresenter(std::move(presenter));
}

void VclTest::TearDown() {
  app_.reset();
  presenter_ = nullptr;
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

Box ErrorBox(const char* utf8Text, const char* utf8Title) { return {vcl::BoxKind::Error, U(utf8Title), U(utf8Text)}; }

bool ShowAndWait(QWidget* window) {
  window->show();
  return QTest::qWaitForWindowExposed(window, 5000);
}

void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }
}

void ClickThroughWindow(QWidget* widget) {
  QWidget* top = widget->window();
  QWindow* handle = top->windowHandle();
  ASSERT_NE(handle, nullptr) << "the window is not shown";
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, widget->rect().center()));
}

bool IsClearlyRed(QColor c) { return c.red() - std::max(c.green(), c.blue()) > 100; }

int RedPixels(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsClearlyRed(image.pixelColor(x, y)) ? 1 : 0;
  return n;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace vcltest
