// Buttons, labels, radio buttons and forms, driven by real input where a user would act.
#include <gtest/gtest.h>

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

// Tests the button, label, radio button and form classes against the Qt widgets behind them,
// checking both the values the controls report and what Qt holds or paints. The button tests share
// a fixture whose handler counts its run and then throws, so a click shows up twice: in the
// counter and as a recorded error box. One table of user actions is played against the enabled and
// the disabled button. The other tests build a form on the stack, and those that need painting,
// focus or clicks show it and wait for the window first.
class ButtonForm : public vcl::TForm {
 public:
  ButtonForm() {
    SetClientSize(300, 120);
    Button1 = new vcl::TButton(this, 16, 16, 120, 25, "Zkontrolovat");
  }
  vcl::TButton* Button1;
};

class ButtonTest : public VclTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: app_ starts as a null pointer and the next line goes
    // through it.
    VclTest::SetUp();
    app_->CreateForm(form_);
    form_->Button1->OnClick = [this] {
      // Counted before the throw, since nothing after the throw would run.
      ++runs_;
      throw rtl::EListError(5);  // each run ends in an error, so each run is one box
    };
    ASSERT_TRUE(ShowAndWait(form_));
  }
  ButtonForm* form_ = nullptr;
  int runs_ = 0;
};

struct ClickWay {
  const char* name;
  std::function<void(vcl::TButton*)> click;
};

// The first way hands the click straight to the widget, while the second enters through the
// top-level window, as a real click does. The two key rows set the focus first because a user's
// key press goes to the focused control.
const ClickWay kUserClicks[] = {
    {"mouse click on the widget", [](vcl::TButton* b) { testsupport::Click(b); }},
    {"mouse click through the window", [](vcl::TButton* b) { ClickThroughWindow(b); }},
    {"space bar on the focused button",
     [](vcl::TButton* b) {
       b->SetFocus();
       QTest::keyClick(QtWidget(b), Qt::Key_Space);
     }},
    {"Enter on the focused button",
     [](vcl::TButton* b) {
       b->SetFocus();
       QTest::keyClick(QtWidget(b), Qt::Key_Return);
     }},
};

}  // namespace

TEST_F(ButtonTest, AUsersClickRunsOnClickThroughTheDispatch) {
  for (const ClickWay& way : kUserClicks) {
    SCOPED_TRACE(way.name);
    // The counter and the box list grow over the whole loop, so each way is measured against its
    // own start: the second way begins at 1 run and must end at 2.
    const int runsBefore = runs_;
    const size_t boxesBefore = Boxes().size();
    way.click(form_->Button1);
    EXPECT_EQ(runs_, runsBefore + 1);
    EXPECT_EQ(Boxes().size(), boxesBefore + 1);
    // EXPECT does not stop the test, and back() on an empty vector is undefined, so the last box
    // is read only when a new one has arrived.
    if (Boxes().size() > boxesBefore) {
      EXPECT_EQ(Boxes().back(), ErrorBox("List index out of bounds (5)"));
    }
  }
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheUser) {
  form_->Button1->SetEnabled(false);
  for (const ClickWay& way : kUserClicks) way.click(form_->Button1);
  EXPECT_EQ(runs_, 0);
  EXPECT_TRUE(Boxes().empty());

  form_->Button1->SetEnabled(true);  // the same clicks do reach an enabled button
  ClickThroughWindow(form_->Button1);
  EXPECT_EQ(runs_, 1);
}

TEST_F(ButtonTest, ClickRunsTheSameGuardedHandler) {
  // The handler throws on both calls, yet the second call is reached: the error ends in a box and
  // does not come out of Click().
  form_->Button1->Click();
  form_->Button1->Click();
  EXPECT_EQ(runs_, 2);
  EXPECT_EQ(Boxes(),
            (std::vector<Box>{ErrorBox("List index out of bounds (5)"), ErrorBox("List index out of bounds (5)")}));

  form_->Button1->OnClick = nullptr;  // no handler: nothing happens, nothing fails
  form_->Button1->Click();
  testsupport::Click(form_->Button1);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(ButtonTest, ACaptionShowsAnAmpersandAsItIs) {
  struct Row {
    const char* name;
    const char* caption;
  } rows[] = {
      {"Czech letters", "Nahrát slovník"},
      {"an ampersand", "Slovo & překlad"},
      {"two ampersands", "A && B"},
      {"an ampersand at the end", "Ř&"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const String caption = r.caption;
    form_->Button1->SetCaption(caption);
    EXPECT_EQ(form_->Button1->Caption(), caption);
    // Qt takes a single "&" in a button's text as the mark of an Alt shortcut and "&&" as a plain
    // ampersand. The widget's text may therefore differ from the caption, but Caption() must still
    // return exactly what was set.
    EXPECT_TRUE(QKeySequence::mnemonic(QtWidget<QPushButton>(form_->Button1)->text()).isEmpty()) << "no Alt shortcut";
  }
}

TEST_F(VclTest, ADisabledRedButtonIsGreyedLikeAnyDisabledButton) {
  vcl::TForm form;
  vcl::TButton* reset = new vcl::TButton(&form, 8, 8, 100, 25, "Reset");
  vcl::TButton* plain = new vcl::TButton(&form, 120, 8, 100, 25, "Vyčistit");
  reset->SetFontColor(vcl::clRed);
  ASSERT_TRUE(ShowAndWait(&form));
  EXPECT_GT(RedPixels(reset), 20) << "enabled, its text is red";

  reset->SetEnabled(false);
  plain->SetEnabled(false);
  // Zero red pixels would also come from a button that never drew red, which is why the count
  // above 20 is checked first, while the button is enabled.
  EXPECT_EQ(RedPixels(reset), 0) << "disabled, it must not look enabled";
  EXPECT_EQ(QtWidget(reset)->palette().color(QPalette::Disabled, QPalette::ButtonText),
            QtWidget(plain)->palette().color(QPalette::Disabled, QPalette::ButtonText));
}

// ---- labels ----

namespace {

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event travel on to the label; true would swallow the paint.
    return false;
  }
  int paints = 0;
};

// Waits until the window has stopped painting (after showing and activation).
bool WaitForQuiet(const PaintCounter& counter) {
  // One 200 ms round without a new paint counts as quiet. At most 25 rounds are tried, so about 5
  // seconds pass before it gives up and returns false.
  for (int round = 0; round < 25; ++round) {
    const int before = counter.paints;
    QTest::qWait(200);
    if (counter.paints == before) return true;
  }
  return false;
}

}  // namespace

TEST_F(VclTest, ALabelRepaintsOnlyWhenItsLookChanges) {
  vcl::TForm form;
  vcl::TLabel* label = new vcl::TLabel(&form, 8, 8, "Správně: 12");
  PaintCounter counter;
  QtWidget(label)->installEventFilter(&counter);
  ASSERT_TRUE(ShowAndWait(&form));
  ASSERT_TRUE(WaitUntil([&] { return counter.paints > 0; })) << "the counter sees the label's paints";

  // The rows build on each other and must keep their order: "the new colour again" is a repeat
  // only because the row before it has set green.
  struct Row {
    const char* name;
    std::function<void()> change;
    bool repaints;
  } rows[] = {
      {"the same caption again", [&] { label->SetCaption("Správně: 12"); }, false},
      {"the same colour again", [&] { label->SetFontColor(vcl::clWindowText); }, false},
      {"a new caption", [&] { label->SetCaption("Správně: 13"); }, true},
      {"a new colour", [&] { label->SetFontColor(vcl::clGreen); }, true},
      {"the new colour again", [&] { label->SetFontColor(vcl::clGreen); }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(WaitForQuiet(counter)) << "the paints before the change never stopped";
    // Reset only after the quiet, so that late paints from showing the window or from the previous
    // row are not charged to this change.
    counter.paints = 0;
    r.change();
    if (r.repaints) {
      EXPECT_TRUE(WaitUntil([&] { return counter.paints > 0; }));
    } else {
      // An absence cannot be waited for, so events are processed for a fixed 300 ms, in which a
      // queued repaint would arrive.
      QTest::qWait(300);
      EXPECT_EQ(counter.paints, 0);
    }
  }
}

TEST_F(VclTest, ALabelSizesItselfToItsCaption) {
  vcl::TForm form;
  vcl::TLabel* label = new vcl::TLabel(&form, 8, 8, "0");
  const QLabel* shown = QtWidget<QLabel>(label);
  const int narrow = label->Width();
  label->SetCaption("Celkem zodpovězeno: 1234567");
  EXPECT_GT(label->Width(), narrow);
  EXPECT_GE(label->Width(), shown->fontMetrics().horizontalAdvance(shown->text()));
  const int plain = label->Width();
  label->SetBold(true);
  EXPECT_TRUE(shown->font().bold());
  EXPECT_GT(label->Width(), plain) << "bold letters are wider";
  label->SetFontHeight(16);
  EXPECT_EQ(shown->font().pixelSize(), 16);
  EXPECT_GE(label->Height(), 16);
}

TEST_F(VclTest, ALabelKeepsItsCaptionBytes) {
  vcl::TForm form;
  vcl::TLabel* label = new vcl::TLabel(&form, 8, 8, "");
  // Mixes Czech letters, control characters, a no-break space, Cyrillic, an ampersand and
  // something that looks like markup. A detour through a single-byte Central European code page
  // would lose the Cyrillic.
  const String text = "Košile ŠŤŽ \u0081\u0083\u0088\u0090\u0098 \u00A0 дом & <b>";
  label->SetCaption(text);
  EXPECT_EQ(label->Caption(), text);
  EXPECT_EQ(QtWidget<QLabel>(label)->text(), QString::fromUtf8(text)) << "shown as plain text, the ampersand too";
  label->SetFontColor(vcl::clRed);
  EXPECT_EQ(label->FontColor(), vcl::clRed);
  EXPECT_EQ(QtWidget(label)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// QLabel treats "&" as a shortcut mark only once it has a buddy widget, so a label tied to an edit
// field is the case where the ampersand could vanish.
TEST_F(VclTest, ALabelWithAFocusControlShowsAnAmpersandAsItIs) {
  vcl::TForm form;
  vcl::TLabel* alone = new vcl::TLabel(&form, 8, 8, "Slovo &překlady:");
  vcl::TLabel* label = new vcl::TLabel(&form, 8, 30, "Slovo &překlad:");
  vcl::TEdit* edit = new vcl::TEdit(&form, 8, 50, 150, 21);
  vcl::TEdit* other = new vcl::TEdit(&form, 8, 80, 150, 21);
  label->SetFocusControl(edit);
  // The caption changes after the focus control is set, so the field's accessible name has to
  // follow later captions, not just the one present at the time of the link.
  label->SetCaption("Slovo &překlady:");
  EXPECT_EQ(QtWidget(edit)->accessibleName(), U("Slovo &překlady:"));
  EXPECT_EQ(label->Width(), alone->Width()) << "the \"&\" takes its place as with any label";

  ASSERT_TRUE(ShowAndWait(&form));
  QtWidget(&form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(&form)));
  // The focus starts on a third control, neither the label nor its field, so a working shortcut
  // would visibly move it to edit. P is the key to try because "p" follows the "&".
  other->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return QtWidget(other)->hasFocus(); }));
  QTest::keyClick(QtWidget(&form), Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(QtWidget(other)->hasFocus()) << "Alt+P moved the focus: the caption's \"&\" became a shortcut";
}

// ---- radio buttons ----

TEST_F(VclTest, RadioButtonsWithOneParentFormOneGroup) {
  vcl::TForm form;
  vcl::TGroupBox* group = new vcl::TGroupBox(&form, 8, 8, 200, 100, "Směr");
  vcl::TRadioButton* first = new vcl::TRadioButton(group, 8, 16, 180, 17, "angličtina - čeština");
  vcl::TRadioButton* second = new vcl::TRadioButton(group, 8, 40, 180, 17, "čeština - angličtina");
  vcl::TRadioButton* alone = new vcl::TRadioButton(&form, 8, 120, 180, 17, "Náhodně");
  ASSERT_TRUE(ShowAndWait(&form));

  first->SetChecked(true);
  alone->SetChecked(true);
  EXPECT_TRUE(first->Checked());
  EXPECT_TRUE(alone->Checked()) << "another parent, another group";
  // Checking second must clear first, which shares its parent, and leave alone as it is, since
  // that one sits directly on the form.
  ClickThroughWindow(second);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  EXPECT_TRUE(alone->Checked());
  EXPECT_EQ(first->Caption(), "angličtina - čeština");
}

// ---- forms ----

TEST_F(VclTest, AFormWithASingleBorderHasAFixedSize) {
  vcl::TForm form;
  form.SetCaption("Učení slovíček");
  form.SetBorder(vcl::BorderStyle::Single, {.minimize = true, .maximize = false});
  form.SetClientSize(420, 300);
  form.SetPosition(100, 80);
  const QWidget* window = QtWidget(&form);
  EXPECT_EQ(form.Caption(), "Učení slovíček");
  EXPECT_EQ(window->windowTitle(), U("Učení slovíček"));
  EXPECT_EQ(window->size(), QSize(420, 300));
  // Equal minimum and maximum sizes are how Qt expresses a fixed size.
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(100, 80));

  // The counterpart: a form whose border was never set takes the same client size but keeps a
  // range to resize in.
  vcl::TForm sizeable;
  sizeable.SetClientSize(420, 300);
  EXPECT_EQ(QtWidget(&sizeable)->size(), QSize(420, 300));
  EXPECT_NE(QtWidget(&sizeable)->minimumSize(), QtWidget(&sizeable)->maximumSize());
}
