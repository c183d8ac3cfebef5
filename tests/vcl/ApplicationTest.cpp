// The application object: the error box's full stop, the guarded dispatch, forms that
// fail while being created, and the event loop that ends with the main window only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;
using vcl::BoxKind;

namespace {

// One row feeds two tests: the rule called directly, and the same message thrown through Dispatch.
// The name goes into the trace, so a failure tells which row it was.
struct FullStopRow {
  const char* name;
  const char* message;  // UTF-8
  const char* shown;
};

// The rows pin a comparison of the last character with '.', code 0x2E: '/' (0x2F) and digits lie
// above it and get a full stop, while '-' (0x2D), ')' (0x29), '!' (0x21) and the space (0x20) lie
// below and get none. Letters with diacritics and the closing quote must count as above, which a
// comparison of signed bytes would turn round. The empty row has no last character to compare.
const FullStopRow kFullStopRows[] = {
    {"an I/O text gets a full stop", "File not found", "File not found."},
    {"a closing parenthesis is below the full stop", "List index out of bounds (3)", "List index out of bounds (3)"},
    {"a message ending in a full stop keeps just that one", "Hotovo.", "Hotovo."},
    {"a Czech letter is above the full stop", "Nelze otevřít slovník kůň", "Nelze otevřít slovník kůň."},
    {"a Czech capital is above the full stop", "Chybí Ř", "Chybí Ř."},
    {"an empty message stays empty", "", ""},
    {"a digit is above the full stop", "I/O error 999", "I/O error 999."},
    {"a slash, one above the full stop, gets one", "cesta/", "cesta/."},
    {"a hyphen, one below the full stop, gets none", "konec -", "konec -"},
    {"an exclamation mark is below the full stop", "Pozor!", "Pozor!"},
    {"a trailing space is below the full stop", "mezera ", "mezera "},
    {"a closing quote from the upper half of the code page", "soubor „seznam“", "soubor „seznam“."},
};

}  // namespace

TEST(FullStopRule, WithFullStop) {
  for (const FullStopRow& r : kFullStopRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(vcl::WithFullStop(U(r.message)), U(r.shown));
  }
}

// Runs the table again from the throw to the recorded box. If this fails while the direct test
// passes, the rule is right and the way from exception to box is not.
TEST_F(VclTest, DispatchShowsTheMessageUnderTheFullStopRule) {
  for (const FullStopRow& r : kFullStopRows) {
    SCOPED_TRACE(r.name);
    // The boxes of earlier rows stay in the list, so each row measures its own growth by one.
    const size_t before = Boxes().size();
    app_->Dispatch([&] { throw rtl::Exception(r.message); });
    EXPECT_EQ(Boxes().size(), before + 1);
    // EXPECT does not stop the test, so without this check a missing box would compare the
    // previous row's box, or call back() on an empty vector.
    if (Boxes().size() > before) {
      EXPECT_EQ(Boxes().back(), ErrorBox(r.shown));
    }
  }
}

// Covers the families a guarded call has to tell apart: the program's own exceptions, standard
// ones, and a thrown int, which no handler for a class type can catch. Out of memory has a row of
// its own because the what() text of std::bad_alloc is left to the implementation, while the box
// must show a fixed text.
TEST_F(VclTest, DispatchShowsEachKindOfErrorInTheErrorBox) {
  struct Row {
    const char* name;
    std::function<void()> handler;
    const char* shown;
  } rows[] = {
      {"a missing file", [] { throw rtl::EInOutError(rtl::io::kFileNotFound); }, "File not found."},
      {"a list index", [] { throw rtl::EListError(7); }, "List index out of bounds (7)"},
      {"a text that is not a number", [] { rtl::StrToInt("12a"); }, "'12a' is not a valid integer value."},
      {"a standard exception", [] { throw std::runtime_error("disk on fire"); }, "disk on fire."},
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"something that is no exception class", [] { throw 42; }, "Unknown error."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t before = Boxes().size();
    app_->Dispatch(r.handler);
    EXPECT_EQ(Boxes().size(), before + 1);
    if (Boxes().size() > before) {
      EXPECT_EQ(Boxes().back(), ErrorBox(r.shown));
    }
  }
}

// The count is read straight after the call, so the handler must have run exactly once before
// Dispatch returns.
TEST_F(VclTest, AHandlerThatSucceedsShowsNoBox) {
  int runs = 0;
  app_->Dispatch([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(VclTest, TheBoxesCarryTheApplicationTitle) {
  app_->SetTitle("Vokabo 3.0 - Editor slovníku");
  app_->Dispatch([] { throw rtl::EInOutError(rtl::io::kAccessDenied); });
  app_->ShowInformation("Slovník úspěšně vytvořen!");
  app_->ShowInformation("Hotovo");  // the full stop is the error box's alone
  const char* title = "Vokabo 3.0 - Editor slovníku";
  // Comparing the whole list checks the number and order of the boxes as well. "Hotovo" ends in a
  // letter above the full stop, so the error rule would have changed it.
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         ErrorBox("File access denied.", title),
                         {BoxKind::Information, U(title), U("Slovník úspěšně vytvořen!")},
                         {BoxKind::Information, U(title), U("Hotovo")},
                     }));
  EXPECT_EQ(app_->Title(), "Vokabo 3.0 - Editor slovníku");
}

// ---- forms being created ----

namespace {

// Reads something at creation and fails, as the start windows do without a catalogue.
class FailingStartForm : public vcl::TForm {
 public:
  FailingStartForm() {
    SetCaption("Výběr slovníku");
    Label1 = new vcl::TLabel(this, 8, 8, "Prázdný");
    // The constructor only stores the handler. The error then comes from a form that is already
    // complete; thrown in the constructor itself, it would destroy the object and leave no form to
    // keep.
    OnCreate = [this] { FormCreate(); };
  }
  vcl::TLabel* Label1;
  int creates = 0;

 private:
  // The count and the caption change before the throw, so a test can see both that the handler ran
  // once and that its work was not undone.
  void FormCreate() {
    ++creates;
    Label1->SetCaption("Načítám seznam");
    throw rtl::EInOutError(rtl::io::kFileNotFound);
  }
};

class PlainForm : public vcl::TForm {
 public:
  PlainForm() {
    Edit1 = new vcl::TEdit(this, 8, 8, 200, 21);
    Button1 = new vcl::TButton(this, 8, 40, 75, 25, "OK");
  }
  vcl::TEdit* Edit1;
  vcl::TButton* Button1;
};

// The form pointers outlive the application object, which sets them to null.
class Forms : public VclTest {
 protected:
  FailingStartForm* start = nullptr;
  PlainForm* form1 = nullptr;
  PlainForm* form2 = nullptr;
};

}  // namespace

// The failing form is created first on purpose: it must still become the main form, and the next
// CreateForm must work as usual after the error.
TEST_F(Forms, AnErrorInFormCreateStillCreatesTheForm) {
  app_->SetTitle("Vokabo 3.0 - Editor slovníku");
  app_->CreateForm(start);
  app_->CreateForm(form2);

  // ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(app_->Forms(), (std::vector<vcl::TForm*>{start, form2}));
  EXPECT_EQ(app_->MainForm(), start);
  EXPECT_EQ(start->creates, 1);
  EXPECT_EQ(start->Caption(), "Výběr slovníku");
  EXPECT_EQ(start->Label1->Caption(), "Načítám seznam") << "what FormCreate did before the error stays done";
  EXPECT_EQ(Boxes(), (std::vector<Box>{ErrorBox("File not found.", "Vokabo 3.0 - Editor slovníku")}));
  EXPECT_FALSE(start->Visible()) << "forms exist hidden until shown";
  EXPECT_FALSE(form2->Visible());
}

// StrToInt throws in the middle of the handler, so the caption and text set before it must remain
// and "Po chybě" must not appear.
TEST_F(Forms, AnErrorInAClickHandlerKeepsWhatItDidAndShowsOneBox) {
  app_->CreateForm(form1);
  vcl::TLabel* label = new vcl::TLabel(form1, 8, 80, "Čekám");
  int runs = 0;
  form1->Button1->OnClick = [&] {
    ++runs;
    label->SetCaption("Před chybou");
    form1->Edit1->SetText("zapsáno");
    rtl::StrToInt("dvanáct");
    label->SetCaption("Po chybě");
  };
  ASSERT_TRUE(ShowAndWait(form1));
  testsupport::Click(form1->Button1);

  EXPECT_EQ(runs, 1);
  EXPECT_EQ(label->Caption(), "Před chybou");
  EXPECT_EQ(form1->Edit1->Text(), "zapsáno");
  EXPECT_EQ(Boxes(), (std::vector<Box>{ErrorBox("'dvanáct' is not a valid integer value.")}));
}

// ---- the event loop ----

namespace {

// Ends a loop that did not end by itself, so that a failing test fails instead of hanging.
class LoopGuard {
 public:
  LoopGuard() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    timer_.start(15000);
  }

 private:
  QTimer timer_;
};

}  // namespace

TEST_F(Forms, ClosingTheMainWindowEndsTheLoopClosingAnotherOnlyHidesIt) {
  app_->CreateForm(form1);
  app_->CreateForm(form2);
  // What is seen inside the loop is noted here and checked after Run, when the windows have
  // changed again. The flags start as false, so a step that did not run shows up as a failure.
  struct Seen {
    bool mainShownByRun = false;
    bool otherHiddenAtStart = false;
    bool otherHiddenAfterClose = false;
    bool loopWentOn = false;
    bool otherShownAgain = false;
    String otherTextAfterShow;
    bool otherStillAForm = false;
  } seen;

  // Queued before Run, this fires once the loop handles events, so it can see whether Run itself
  // showed the main window. Tying it to the form's widget drops the call if that widget is gone.
  QTimer::singleShot(0, QtWidget(form1), [&] {
    seen.mainShownByRun = form1->Visible();
    seen.otherHiddenAtStart = !form2->Visible();
    form2->Show();
    form2->Edit1->SetFocus();
    TypeText(form2->Edit1, U("slovíčko"));
    form2->Close();
    seen.otherHiddenAfterClose = !form2->Visible();
    // Closing the second window must not have ended the loop: a later event still comes.
    QTimer::singleShot(100, QtWidget(form1), [&] {
      seen.loopWentOn = true;
      form2->Show();
      seen.otherShownAgain = form2->Visible();
      seen.otherTextAfterShow = form2->Edit1->Text();
      // The size is tested first, so that index 1, the second form created, is read only when it
      // exists.
      seen.otherStillAForm = app_->Forms().size() == 2 && app_->Forms()[1] == form2;
      // This is the step that should end the loop with 0, long before the guard's 15 seconds are
      // over.
      form1->Close();
    });
  });
  LoopGuard guard;
  const int result = app_->Run();

  EXPECT_EQ(result, 0) << "99: the loop did not end when the main window closed";
  EXPECT_TRUE(seen.mainShownByRun);
  EXPECT_TRUE(seen.otherHiddenAtStart);
  EXPECT_TRUE(seen.otherHiddenAfterClose);
  EXPECT_TRUE(seen.loopWentOn) << "closing the second window ended the loop";
  EXPECT_TRUE(seen.otherShownAgain);
  EXPECT_EQ(seen.otherTextAfterShow, "slovíčko") << "a closed window keeps its state";
  EXPECT_TRUE(seen.otherStillAForm);
  EXPECT_FALSE(form1->Visible());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Forms, TheLoopCanRunAgainAfterItEnded) {
  // Every window test of this process shares one QApplication; a second Run must work.
  app_->CreateForm(form1);
  // The second round starts with the main window closed by the first. Each round has its own
  // guard, so the time limit starts afresh.
  for (int round = 0; round < 2; ++round) {
    vcl::TForm* form = app_->MainForm();
    QTimer::singleShot(0, QtWidget(form), [form] { form->Close(); });
    LoopGuard guard;
    EXPECT_EQ(app_->Run(), 0) << "round " << round;
  }
}

// ---- the application object itself ----

TEST(ApplicationObject, EachIsARunThatLeavesNothingToTheNext) {
  QApplication* qt = vcl::EnsureQtApplication();
  // A QPointer becomes null when its widget is deleted; a plain pointer would dangle and could not
  // be tested.
  QPointer<QWidget> firstForm;
  vcl::TForm* form = nullptr;
  {
    vcl::TApplication first;
    EXPECT_EQ(vcl::Application, &first);
    first.CreateForm(form);
    firstForm = QtWidget(form);
    // The number drawn does not matter; the call moves the generator on, so that the seed of 0
    // checked below means a reset.
    rtl::Random(10);
    // Picks a separator that differs from the locale's: '.' where the locale has ',', otherwise
    // ','. Without the difference a missing reset would go unnoticed.
    rtl::SetDecimalSeparator(rtl::LocaleDecimalSeparator() == ',' ? '.' : ',');
  }
  EXPECT_EQ(vcl::Application, nullptr);
  EXPECT_TRUE(firstForm.isNull()) << "an application object deletes its forms";
  EXPECT_EQ(form, nullptr) << "and sets the pointers it filled back to null";

  vcl::TApplication second;
  EXPECT_EQ(vcl::Application, &second);
  EXPECT_TRUE(second.Forms().empty());
  EXPECT_EQ(second.MainForm(), nullptr);
  EXPECT_EQ(rtl::RandSeed(), 0u) << "the draw generator starts again";
  EXPECT_EQ(rtl::DecimalSeparator(), rtl::LocaleDecimalSeparator()) << "the separator is the locale's again";
  EXPECT_EQ(vcl::EnsureQtApplication(), qt) << "one QApplication for the whole process";
}

TEST(ApplicationObject, TheFontIsElevenPixelsHigh) {
  vcl::TApplication app;
  // A font sized in points reports -1 here, so 11 also shows that the size was set in pixels and
  // does not depend on the screen's resolution.
  EXPECT_EQ(QApplication::font().pixelSize(), 11);
  vcl::TForm form;
  vcl::TLabel label(&form, 0, 0, "Počet slov:");
  EXPECT_EQ(QtWidget(&label)->font().pixelSize(), 11);
}

// A desktop's platform theme may set the application's font once the program runs; the
// forms keep theirs, or the captions would grow past the widths the forms give them.
TEST(ApplicationObject, FormsKeepTheirFontWhenTheDesktopSetsAnother) {
  vcl::TApplication app;
  vcl::TForm form;
  vcl::TLabel label(&form, 0, 0, "Počet slov:");
  vcl::TLabel bold(&form, 0, 20, "0");
  // A bold label has a font of its own that differs from the program's, so it is checked apart:
  // size and family must hold and the bold must survive.
  bold.SetBold(true);
  const QFont before = QApplication::font();
  QFont desktop("DejaVu Serif");
  desktop.setPointSize(14);
  desktop.setItalic(true);
  QApplication::setFont(desktop);
  QCoreApplication::processEvents();  // the change reaches the widgets as posted events
  const QFont seen = QtWidget(&label)->font();
  const QFont seenBold = QtWidget(&bold)->font();
  // The application font is shared by the whole process. It is put back before the checks, which
  // use the copies taken above.
  QApplication::setFont(before);
  EXPECT_EQ(seen, vcl::ProgramFont());
  EXPECT_EQ(seen.pixelSize(), 11);
  EXPECT_FALSE(seen.italic());
  EXPECT_EQ(seenBold.pixelSize(), 11);
  EXPECT_TRUE(seenBold.bold());
  EXPECT_EQ(seenBold.family(), seen.family());
}

TEST_F(VclTest, ALocaleChangeRereadsTheDecimalSeparator) {
  const char fromLocale = [] {
    rtl::ReadDecimalSeparatorFromLocale();
    return rtl::DecimalSeparator();
  }();
  // Moves the separator away from the expected value first; otherwise the check would pass even if
  // the event were ignored.
  rtl::SetDecimalSeparator(fromLocale == ',' ? '.' : ',');
  QEvent change(QEvent::LocaleChange);
  // sendEvent delivers at once and leaves the event with the caller, so one on the stack will do
  // and the result can be read on the next line.
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(rtl::DecimalSeparator(), fromLocale);
}
