// The real error box, once: an application-modal Qt message box with the application
// title, the message under the full-stop rule and the stop icon, which blocks every
// other window until the user closes it.
//
// The click on the other window goes through the window system layer: QTest's widget
// overload hands the event straight to the button and would get past any modal box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

class CheckForm : public vcl::TForm {
 public:
  CheckForm() {
    SetClientSize(240, 80);
    Button1 = new vcl::TButton(this, 16, 16, 120, 25, "Zkontrolovat"_a);
  }
  vcl::TButton* Button1;
};

struct SeenBox {
  bool found = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
  QMessageBox::StandardButtons buttons;
  int clicksWhileOpen = -1;
  bool stillOpenAfterClick = false;
  QPoint offCentre;
  bool forcedShut = false;
};

}  // namespace

TEST(RealErrorBox, IsModalWithTitleTextAndStopIcon) {
  CheckForm* form = nullptr;  // set back to null by the application object, so made first
  vcl::TApplication app;      // with the real presenter
  app.SetTitle("Vokabo 3.0"_a);
  app.CreateForm(form);
  int clicks = 0;
  form->Button1->OnClick = [&] { ++clicks; };
  ASSERT_TRUE(ShowAndWait(form));

  SeenBox seen;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;  // not open yet: look again
    look.stop();
    seen.found = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.modality = box->windowModality();
    seen.buttons = box->standardButtons();
    seen.offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
    ClickThroughWindow(form->Button1);  // the user clicks the other window
    QCoreApplication::processEvents();
    seen.clicksWhileOpen = clicks;
    seen.stillOpenAfterClick = box->isVisible();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  look.start();  // it fires inside the box's own event loop
  // Should the box never close, close it so that the test fails instead of hanging.
  QTimer::singleShot(20000, QtWidget(form), [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      seen.forcedShut = true;
      modal->close();
    }
  });

  app.Dispatch([] { throw rtl::EInOutError(rtl::io::kFileNotFound); });
  // Dispatch has returned: the user closed the box.

  EXPECT_FALSE(seen.forcedShut) << "Esc did not close the box";
  ASSERT_TRUE(seen.found) << "no message box was modal";
  EXPECT_EQ(seen.title, U("Vokabo 3.0"));
  EXPECT_EQ(seen.text, U("File not found."));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.modality, Qt::ApplicationModal);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.clicksWhileOpen, 0) << "a click reached another window while the box was open";
  EXPECT_TRUE(seen.stillOpenAfterClick);
  EXPECT_LE(seen.offCentre.manhattanLength(), 4) << "centred on the screen";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  ClickThroughWindow(form->Button1);  // with the box gone, the same click gets through
  EXPECT_EQ(clicks, 1);
}
