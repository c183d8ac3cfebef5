// The real error box, once: an application-modal Qt message box with the application
// title, the message under the full-stop rule and the stop icon, which blocks every
// other window until the user closes it.
//
// The click on the other window goes through the window system layer: QTest's widget
// overload hands the event straight to the button and would get past any modal box.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/detail/Screen.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

class CheckForm : public vcl::TForm {
 public:
  CheckForm() {
    SetClientSize(240, 80);
    Button1 = new vcl::TButton(this, 16, 16, 120, 25, "Zkontrolovat");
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
  app.SetTitle("Vokabo 3.0");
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

// Where a box's frame goes: centred on the available area with the frame around it,
// kept inside the area. The box of an error at start, framed 238 x 105 by the window
// manager on 1024 x 768, stands at 393, 331.
TEST(BoxPlacement, TheFrameIsCentredOnTheArea) {
  struct Row {
    const char* name;
    QSize size;
    QMargins frame;
    QRect area;
    QPoint topLeft;
  } rows[] = {
      {"a title bar and thin sides", {236, 83}, {1, 21, 1, 1}, {0, 0, 1024, 768}, {393, 331}},
      {"no frame known", {236, 83}, {}, {0, 0, 1024, 768}, {394, 342}},
      {"odd sizes round down", {237, 84}, {1, 21, 1, 1}, {0, 0, 1024, 768}, {392, 331}},
      {"a panel above the area", {236, 83}, {1, 21, 1, 1}, {0, 24, 1024, 744}, {393, 343}},
      {"a second screen to the right", {236, 83}, {1, 21, 1, 1}, {1024, 0, 1280, 800}, {1545, 347}},
      {"wider than the area", {1100, 83}, {1, 21, 1, 1}, {0, 0, 1024, 768}, {0, 331}},
      {"taller than the area", {236, 800}, {1, 21, 1, 1}, {0, 0, 1024, 768}, {393, 0}},
  };
  for (const Row& r : rows) EXPECT_EQ(vcl::CentredFrame(r.size, r.frame, r.area), r.topLeft) << r.name;
}

// An error at start: no window of the program has been framed, so the box is first
// placed with a frame it cannot know; once the window manager has framed it, its frame
// is centred. Run under Xvfb with openbox by the test vcl_tests.under_openbox; skipped
// where no window manager frames it.
TEST(UnderAWindowManager, AnErrorBoxAtStartIsCentredByItsFrame) {
  vcl::TApplication app;  // with the real presenter, and no window shown yet
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager (the test vcl_tests.under_openbox)";
  app.SetTitle("Vokabo 3.0");
  bool found = false, framed = false, forcedShut = false;
  QRect frame, area;
  QElapsedTimer since;
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!found) {
      found = true;
      since.start();
    }
    framed = framed || box->frameGeometry() != box->geometry();
    frame = box->frameGeometry();
    area = box->screen()->availableGeometry();
    const bool centred =
        std::abs(frame.center().y() - area.center().y()) <= 1 && std::abs(frame.center().x() - area.center().x()) <= 1;
    if ((framed && centred) || since.elapsed() > 4000) {
      look.stop();
      box->done(0);
    }
  });
  look.start();
  QTimer::singleShot(20000, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      forcedShut = true;
      modal->close();
    }
  });
  app.Dispatch([] { throw rtl::EInOutError(rtl::io::kFileNotFound); });
  ASSERT_FALSE(forcedShut);
  ASSERT_TRUE(found) << "no box was shown";
  if (!framed) GTEST_SKIP() << "no window manager framed the box";
  EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << "centred across";
  EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1)
      << "centred up and down: frame at " << frame.y() << ", height " << frame.height();
}

// ---- every message, laid out in a real box ----

namespace {

// What a box showed of its message and its title once it was laid out.
struct LaidOutBox {
  bool found = false;
  bool wraps = false;
  int textWidth = 0;  // the message's longest line in the label's font
  int labelRoom = 0;  // the width the label gives its text
  int labelHeight = 0;
  int heightForWidth = 0;  // the height the label needs at its width
  int titleNeeds = 0;      // the title in a bold title font and three title-bar buttons
  QRect frame;
  QRect area;
};

// The box opened by the real presenter; `prepared`: after the presenter prepared the
// information box of that title, as a program's is once its first window is drawn.
LaidOutBox OpenAndLook(vcl::BoxKind kind, const QString& title, const QString& text, bool prepared = false) {
  LaidOutBox seen;
  QTimer look;
  look.setInterval(5);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    look.stop();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) {
      seen.found = true;
      seen.wraps = label->wordWrap();
      const QFontMetricsF fm(label->font());
      qreal longest = 0;
      for (const QString& line : label->text().split(u'\n')) longest = std::max(longest, fm.horizontalAdvance(line));
      seen.textWidth = qCeil(longest);
      seen.labelRoom = label->contentsRect().width() - std::max(label->indent(), 0) - 2 * label->margin();
      seen.labelHeight = label->height();
      seen.heightForWidth = label->heightForWidth(label->width());
      QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
      titleFont.setBold(true);
      const QFontMetricsF tm(titleFont);
      seen.titleNeeds = qCeil(tm.horizontalAdvance(title) + 3 * tm.height());
      seen.frame = box->frameGeometry();
      seen.area = box->screen()->availableGeometry();
    }
    box->done(0);
  });
  look.start();
  QTimer failSafe;
  failSafe.setSingleShot(true);
  QObject::connect(&failSafe, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  failSafe.start(10000);
  vcl::MessageBoxPresenter presenter;
  if (prepared) presenter.Prepare(title.toStdString());
  presenter.Show(kind, title.toStdString(), text.toStdString());
  return seen;
}

enum Shown { kBothPrograms, kEditorOnly };

struct MessageRow {
  const char* text;  // as the box shows it, UTF-8
  Shown by;
};

const MessageRow kEveryMessage[] = {
    // The I/O texts, with the error box's full stop.
    {"File not found.", kBothPrograms},
    {"Invalid filename.", kBothPrograms},
    {"Too many open files.", kBothPrograms},
    {"File access denied.", kBothPrograms},
    {"Read beyond end of file.", kBothPrograms},
    {"Disk full.", kBothPrograms},
    {"Invalid numeric input.", kBothPrograms},
    {"I/O error 19.", kBothPrograms},
    {"I/O error 32.", kBothPrograms},
    {"I/O error 112.", kBothPrograms},
    {"I/O error 206.", kBothPrograms},
    {"I/O error 1117.", kBothPrograms},
    {"I/O error 10028.", kBothPrograms},
    // The list index and number errors, the last resorts of the guarded dispatch.
    {"List index out of bounds (0)", kBothPrograms},
    {"List index out of bounds (-2147483648)", kBothPrograms},
    {"'2,5' is not a valid integer value.", kBothPrograms},
    {"'5,5' is not a valid integer value.", kBothPrograms},
    {"'' is not a valid floating point value.", kBothPrograms},
    {"Out of memory.", kBothPrograms},
    {"Unknown error.", kBothPrograms},
    // The editor's information texts and refusals.
    {"Není vyplněn název slovkíku!", kEditorOnly},
    {"Není vyplněn název prvního jazyku!", kEditorOnly},
    {"Není vyplněn název druhého jazyku!", kEditorOnly},
    {"Slovník s tímto názvem již existuje!", kEditorOnly},
    {"Slovník úspěšně vytvořen!", kEditorOnly},
    {"Slovník úspěšně upraven!", kEditorOnly},
    {"Slovník smazán!", kEditorOnly},
    {"Znak „ж“ nelze uložit v kódování Windows-1250.", kEditorOnly},
    {"Znak „😀“ nelze uložit v kódování Windows-1250.", kEditorOnly},
    {"Název „seznam“ je vyhrazen pro seznam slovníků.", kEditorOnly},
    {"Slovo „---“ nelze uložit: v souboru odděluje jazyky.", kEditorOnly},
    {"Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec.", kEditorOnly},
};

}  // namespace

TEST_F(VclTest, EveryBoxShowsItsWholeMessageAndTitle) {
  const QString trainer = U("Vokabo 3.0"), editor = U("Vokabo 3.0 - Editor slovníku");
  for (const MessageRow& row : kEveryMessage) {
    for (const QString& title : {trainer, editor}) {
      if (row.by == kEditorOnly && title == trainer) continue;
      for (const auto& [kind, prepared] : {std::pair{vcl::BoxKind::Error, false},
                                           {vcl::BoxKind::Information, false},
                                           {vcl::BoxKind::Information, true}}) {
        const LaidOutBox box = OpenAndLook(kind, title, U(row.text), prepared);
        SCOPED_TRACE(testing::Message() << (kind == vcl::BoxKind::Error ? "error" : "information") << " box \""
                                        << title.toStdString() << "\"" << (prepared ? ", prepared" : "") << ": "
                                        << row.text);
        ASSERT_TRUE(box.found) << "no box was opened";
        EXPECT_FALSE(box.wraps) << "a message this short stays on one line";
        EXPECT_GE(box.labelRoom, box.textWidth) << "the message is cut";
        EXPECT_GE(box.frame.width(), box.titleNeeds) << "the title is cut";
        EXPECT_LE(std::abs(box.frame.center().x() - box.area.center().x()), 1) << "centred across";
        EXPECT_LE(std::abs(box.frame.center().y() - box.area.center().y()), 1) << "centred up and down";
      }
    }
  }
}

TEST_F(VclTest, AMessageWiderThanTwoThirdsOfTheScreenWrapsOntoFurtherLines) {
  QString text = U("'");
  for (int i = 0; i < 40; ++i) text += U("dvě slova ");
  text += U("' is not a valid integer value.");
  for (const auto& [kind, prepared] : {std::pair{vcl::BoxKind::Error, false}, {vcl::BoxKind::Information, true}}) {
    SCOPED_TRACE(prepared ? "a prepared information box" : "an error box");
    const LaidOutBox box = OpenAndLook(kind, U("Vokabo 3.0"), text, prepared);
    ASSERT_TRUE(box.found);
    ASSERT_GT(box.textWidth, box.area.width()) << "the message is meant to be wider than the screen";
    EXPECT_TRUE(box.wraps);
    EXPECT_LE(box.frame.width(), box.area.width() * 2 / 3);
    EXPECT_GE(box.labelHeight, box.heightForWidth) << "the wrapped lines are cut";
    EXPECT_GE(box.heightForWidth, 3 * QFontMetrics(QApplication::font()).height()) << "onto three lines or more";
    EXPECT_TRUE(box.area.contains(box.frame));
  }
}

// The hidden top-level message boxes there are.
std::vector<QMessageBox*> hiddenBoxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && !box->isVisible()) boxes.push_back(box);
  return boxes;
}

// A prepared information box waits hidden, its window made, and is the one the next
// information box of its title shows, once; a box of another kind or title is its own.
TEST_F(VclTest, APreparedInformationBoxIsTheNextOneOfItsTitle) {
  const QString title = U("Vokabo 3.0 - Editor slovníku");
  vcl::MessageBoxPresenter presenter;
  ASSERT_TRUE(hiddenBoxes().empty());
  presenter.Prepare(title.toStdString());
  const std::vector<QMessageBox*> prepared = hiddenBoxes();
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0]->windowTitle(), title);
  EXPECT_TRUE(prepared[0]->testAttribute(Qt::WA_WState_Created)) << "its window is made";
  EXPECT_EQ(prepared[0]->icon(), QMessageBox::NoIcon);

  struct Opened {
    QMessageBox* box;
    QString title, text;
    QMessageBox::Icon icon;
  };
  std::vector<Opened> opened;
  QTimer look;
  look.setInterval(5);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    opened.push_back({box, box->windowTitle(), box->text(), box->icon()});
    box->done(0);
  });
  look.start();
  const auto show = [&](vcl::BoxKind kind, const QString& t, const char* text) {
    presenter.Show(kind, t.toStdString(), text);
  };
  show(vcl::BoxKind::Error, title, "File not found.");
  show(vcl::BoxKind::Information, U("Vokabo 3.0"), "Jiný titulek.");
  ASSERT_EQ(hiddenBoxes().size(), 1u) << "still waiting";
  show(vcl::BoxKind::Information, title, "Slovník úspěšně upraven!");
  EXPECT_TRUE(hiddenBoxes().empty()) << "used and gone";
  show(vcl::BoxKind::Information, title, "Slovník úspěšně upraven!");
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_NE(opened[0].box, prepared[0]);
  EXPECT_EQ(opened[0].icon, QMessageBox::Critical);
  EXPECT_NE(opened[1].box, prepared[0]);
  EXPECT_EQ(opened[1].title, U("Vokabo 3.0"));
  EXPECT_EQ(opened[2].box, prepared[0]);
  EXPECT_EQ(opened[2].title, title);
  EXPECT_EQ(opened[2].text, U("Slovník úspěšně upraven!"));
  EXPECT_EQ(opened[2].icon, QMessageBox::NoIcon);
  EXPECT_EQ(opened[3].text, U("Slovník úspěšně upraven!"));
}
