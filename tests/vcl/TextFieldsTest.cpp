// Edit fields and memos: what the user types crosses to Windows-1250 bytes, a character
// the code page cannot hold reads as "?" and can be found, and a memo's lines read back
// with CR LF. Also the names a screen reader gives the fields.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstring>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

// The base SetUp runs first, so the application exists before the form is built on it. Teardown
// goes the other way round: VclTest::TearDown destroys the application while form_ still lives,
// and the form goes later with the fixture object. edit_ and memo_ are plain pointers to controls
// built on the form, and no test deletes them.
class FieldsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(400, 300);
    edit_ = new vcl::TEdit(form_.get(), 8, 8, 300, 21);
    memo_ = new vcl::TMemo(form_.get(), 8, 40, 120, 200);
    // A failed assertion in SetUp makes gtest skip the test body, so no test types into a window
    // that never appeared.
    ASSERT_TRUE(ShowAndWait(form_.get()));
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TEdit* edit_ = nullptr;
  vcl::TMemo* memo_ = nullptr;
};

}  // namespace

TEST_F(FieldsTest, TypedTextOfEveryScriptReadsBackAsItsUtf8) {
  const char* rows[] = {
      // clang-format off
      "kůň ťuká", "ŠŤŽŘČĚŮ", "Příliš žluťoučký kůň úpěl ďábelské ódy", "„1 €“",
      "año niño", "être où cœur", "città più", "дом хліб", "θάλασσα", "úsměv 😀 ahoj",
      // clang-format on
  };
  // Clear starts each row from an empty field, but nothing clears it after the last one. The "!?"
  // typed below therefore lands behind "úsměv 😀 ahoj", and a row added at the end changes that
  // expectation.
  for (const char* typed : rows) {
    edit_->Clear();
    TypeText(edit_, U(typed));
    EXPECT_EQ(edit_->Text(), typed);
    EXPECT_EQ(vcl::UnicodeText(*edit_), U(typed));
  }
  // QTest's own typing, which knows ASCII keys only, ends up in the same field.
  QTest::keyClicks(QtWidget(edit_), "!?");
  EXPECT_EQ(edit_->Text(), "úsměv 😀 ahoj!?");
}

// A hex escape in a literal runs on as long as hex digits follow. Here "k" and "o" end the
// escapes, while a letter from a to f in their place would be swallowed into the byte.
TEST_F(FieldsTest, APastedDecomposedLetterReadsAsTheLetter) {
  // "kočka" and "año" with their marks as combining characters, as some files and pages
  // hold them.
  const QString decomposed = QString::fromUtf8("koc\xCC\x8Cka an\xCC\x83o");
  // The text goes straight into the Qt widget, past TEdit::SetText, so composing must not depend
  // on that setter.
  QtWidget<QLineEdit>(edit_)->setText(decomposed);
  EXPECT_EQ(edit_->Text(), "kočka año");
  // The trailing line feed becomes an empty last line, which is why the memo reads back with a CR
  // LF at its end.
  QGuiApplication::clipboard()->setText(decomposed + "\n");
  memo_->SetFocus();
  QTest::keyClick(QtWidget(memo_), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), "kočka año\r\n");
}

TEST_F(FieldsTest, TextStaysReadableOnTheBackgroundItIsGiven) {
  QWidget* field = QtWidget(edit_);
  QPalette dark = field->palette();
  // The light grey text set beforehand matches neither expected colour, so black or white can only
  // come from SetColor. Red and white grounds get black text, and the dark blue one gets white.
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  field->setPalette(dark);
  edit_->SetColor(vcl::clRed);
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
  edit_->SetColor(vcl::RGB(0, 0, 128));
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
  edit_->SetColor(vcl::clWhite);
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
}

TEST_F(FieldsTest, SetTextShowsTheTextAsItIs) {
  edit_->SetText("Šš € \u00A0 дом");
  EXPECT_EQ(QtWidget<QLineEdit>(edit_)->text(), U("Šš € \u00A0 дом"));
  EXPECT_EQ(edit_->Text(), "Šš € \u00A0 дом");
}

TEST_F(FieldsTest, AnEditHoldsTextOfAnyLength) {
  // QLineEdit by default cuts text at 32767 characters, which this word of 40001 exceeds. Sizes
  // count UTF-8 bytes: 40000 + 2 for "ž" is 40002, and "ý" makes it 40004. They are asserted
  // first, so a cut text stops the test before two huge strings are printed.
  const String word = String(40000, 'x') + "ž";
  edit_->SetText(word);
  ASSERT_EQ(edit_->Text().size(), word.size());
  EXPECT_EQ(edit_->Text(), word);
  QtWidget<QLineEdit>(edit_)->end(false);
  TypeText(edit_, U("ý"));
  ASSERT_EQ(edit_->Text().size(), word.size() + String("ý").size());
  EXPECT_EQ(edit_->Text(), word + "ý");
}

TEST_F(FieldsTest, MemoTextRoundTrip) {
  struct Row {
    const char* name;
    String set;
    String read;
  } rows[] = {
      {"CR LF breaks lines", "pes\r\nkočka\r\nkůň", "pes\r\nkočka\r\nkůň"},
      {"LF alone breaks lines too", "pes\nдом", "pes\r\nдом"},
      {"a lone CR breaks lines too", "pes\rdom", "pes\r\ndom"},
      {"a no-break space is kept", "dobré\u00A0ráno", "dobré\u00A0ráno"},
      {"empty lines are kept", "a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb"},
      {"a final line break is kept", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"a decomposed letter reads composed", "koc\u030Cka", "kočka"},
      {"empty", "", ""},
      {"a long line that wraps is still one line", String(300, 'w') + " " + String(300, 'x'),
       String(300, 'w') + " " + String(300, 'x')},
  };
  // The wrapping row has to stay last, because the check after the loop looks at the text still in
  // the memo.
  for (const Row& r : rows) {
    memo_->SetText(r.set);
    EXPECT_EQ(memo_->Text(), r.read) << r.name;
  }
  // The last row did wrap on screen: its last letter is drawn below its first.
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(QtWidget(memo_))->textInterface();
  ASSERT_NE(text, nullptr);
  // The row holds 300 + 1 + 300 = 601 characters, so offset 600 is the last "x". The wait allows
  // for a layout that is not finished as soon as the text is set.
  ASSERT_TRUE(WaitUntil([&] { return text->characterRect(600).top() > text->characterRect(0).bottom(); }));
}

// Return and Shift+Return must both read as a single CR LF. The no-break space matters too: Qt's
// toPlainText turns it into an ordinary space, so a memo read that way would fail here.
TEST_F(FieldsTest, TypedMemoLinesReadWithCrLf) {
  memo_->SetFocus();
  TypeText(memo_, U("první"));
  QTest::keyClick(QtWidget(memo_), Qt::Key_Return);
  TypeText(memo_, U("druhý"));
  QTest::keyClick(QtWidget(memo_), Qt::Key_Return, Qt::ShiftModifier);  // a line break within the paragraph
  TypeText(memo_, U("třetí\u00A0řádek"));
  TypeText(memo_, U(" Ж"));
  EXPECT_EQ(memo_->Text(), "první\r\ndruhý\r\ntřetí\u00A0řádek Ж");
}

// ---- accessible names ----

namespace {

QString AccessibleName(vcl::TControl* control) { return QtWidget(control)->accessibleName(); }

// Asks the accessibility interface, where Qt may work out a name of its own, while AccessibleName
// reads just the widget's property. A control without an interface gives an empty name, which
// fails the comparison instead of crashing.
QString ScreenReaderName(vcl::TControl* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(QtWidget(control));
  return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

TEST_F(VclTest, AFieldInAGroupBoxIsNamedAfterTheGroup) {
  vcl::TForm form;
  vcl::TGroupBox* group = new vcl::TGroupBox(&form, 8, 8, 300, 280, "Jazyk 1");
  std::vector<std::pair<const char*, vcl::TControl*>> fields = {
      {"edit", new vcl::TEdit(group, 8, 20, 200, 21)},
      {"memo", new vcl::TMemo(group, 8, 50, 200, 60)},
      {"list box", new vcl::TListBox(group, 8, 120, 200, 60)},
      {"combo box", new vcl::TComboBox(group, 8, 190, 200, 21)},
  };
  struct Step {
    const char* name;
    String caption;
    const char* expected;
  } steps[] = {
      {"the caption it was built with", "Jazyk 1", "Jazyk 1"},
      {"a new caption", "Čeština", "Čeština"},
      {"an ampersand stays one ampersand", "Slovo & překlad", "Slovo & překlad"},
  };
  for (const Step& s : steps) {
    // The first step skips SetCaption because the caption already matches, so it checks the names
    // given at construction. The later steps check that existing fields follow a change. In a Qt
    // group box title a single "&" marks a shortcut letter, hence the step with an ampersand.
    if (group->Caption() != s.caption) group->SetCaption(s.caption);
    EXPECT_EQ(group->Caption(), s.caption) << s.name;
    for (auto [kind, field] : fields) {
      EXPECT_EQ(AccessibleName(field), U(s.expected)) << kind << ", " << s.name;
      EXPECT_EQ(ScreenReaderName(field), U(s.expected)) << kind << ", " << s.name;
    }
  }
  // A field built inside a group whose caption holds an ampersand gets it once too.
  vcl::TEdit* late = new vcl::TEdit(group, 8, 250, 200, 21);
  EXPECT_EQ(AccessibleName(late), U("Slovo & překlad"));
}

// Unlike a field, the inner box must not take the name of the group around it. The interface is
// fetched once and asked again after the change, so the new caption has to show through it.
TEST_F(VclTest, AGroupBoxIsReadByItsOwnCaption) {
  vcl::TForm form;
  auto* outer = new vcl::TGroupBox(&form, 0, 0, 300, 200, "Obsah slovníku");
  auto* inner = new vcl::TGroupBox(outer, 8, 16, 150, 150, "Jazyk 1");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QtWidget(inner));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), U("Jazyk 1"));
  inner->SetCaption("Angličtina");
  EXPECT_EQ(a->text(QAccessible::Name), U("Angličtina"));
}

TEST_F(VclTest, ALabelNamesItsFocusControl) {
  vcl::TForm form;
  vcl::TGroupBox* group = new vcl::TGroupBox(&form, 8, 8, 300, 100, "Nový slovník");
  vcl::TLabel* label = new vcl::TLabel(group, 8, 20, "Název slovníku:");
  vcl::TEdit* edit = new vcl::TEdit(group, 8, 40, 200, 21);
  vcl::TEdit* other = new vcl::TEdit(group, 8, 70, 200, 21);
  // The edit sits in a captioned group as well, so this link has to override the group's name. The
  // group's caption changes last, to show that its update passes over the labelled edit but still
  // reaches the other one.
  label->SetFocusControl(edit);
  EXPECT_EQ(AccessibleName(edit), U("Název slovníku:"));

  label->SetCaption("Jméno souboru:");
  EXPECT_EQ(AccessibleName(edit), U("Jméno souboru:")) << "follows the label's caption";

  group->SetCaption("Úprava slovníku");
  EXPECT_EQ(AccessibleName(edit), U("Jméno souboru:")) << "the label's name wins over the group's";
  EXPECT_EQ(AccessibleName(other), U("Úprava slovníku")) << "a field without a label keeps the group's";
}
