/*
 * Gives each test its own application object, collects the boxes it would show in the fixture's
 * list, and wraps Qt's waiting, clicking and grabbing for VCL controls. SetUp must run before
 * Boxes or Presenter is used, since the presenter comes from RecordBoxes. TearDown drops the
 * application while the list it records into still exists.
 */
#include "tests/vcl/VclTesting.h"

#include <algorithm>

#include <QImage>
#include <QTest>
#include <QWindow>

#include "platform/vcl/Forms.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vcltest {

void VclTest::SetUp() {
  app_ = std::make_unique<vcl::TApplication>();
  app_->SetTitle("Vokabo 3.0");
  presenter_ = &testsupport::RecordBoxes(*app_, boxes_);
}

void VclTest::TearDown() {
  app_.reset();
  presenter_ = nullptr;
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

Box ErrorBox(const char* utf8Text, const char* utf8Title) { return {vcl::BoxKind::Error, U(utf8Title), U(utf8Text)}; }

bool ShowAndWait(vcl::TForm* form) {
  form->Show();
  return QTest::qWaitForWindowExposed(QtWidget(form), 5000);
}

void ClickThroughWindow(vcl::TControl* control) {
  QWidget* widget = QtWidget(control);
  QWidget* top = widget->window();
  QWindow* handle = top->windowHandle();
  // This assertion leaves only the helper, so the calling test carries on without a click.
  ASSERT_NE(handle, nullptr) << "the window is not shown";
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, widget->rect().center()));
}

// For example, (200, 60, 90) gives 200 - 90 = 110 and counts; any grey gives 0.
bool IsClearlyRed(QColor c) { return c.red() - std::max(c.green(), c.blue()) > 100; }

int RedPixels(vcl::TControl* control) {
  const QImage image = QtWidget(control)->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsClearlyRed(image.pixelColor(x, y)) ? 1 : 0;
  return n;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace vcltest
