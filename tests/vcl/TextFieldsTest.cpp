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

#include "platform/rtl/CodePage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

String A(const char* utf8) { return rtl::Utf8ToAnsi(utf8, std::strlen(utf8)); }

class FieldsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(400, 300);
    edit_ = new vcl::TEdit(form_.get(), 8, 8, 300, 21);
    memo_ = new vcl::TMemo(form_.get(), 8, 40, 120, 200);
    ASSERT_TRUE(ShowAndWait(form_.get()));
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TEdit* edit_ = nullptr;
  vcl::TMemo* memo_ = nullptr;
};

}  // namespace

TEST_F(FieldsTest, TypedCzechReadsBackAsWindows1250Bytes) {
  struct Row {
    const char* name;
    const char* typed;
    String bytes;
  } rows[] = {
      {"letters outside Latin-1", "kůň ťuká", String("k\xF9\xF2 \x9Duk\xE1")},
      {"capitals", "ŠŤŽŘČĚŮ", String("\x8A\x8D\x8E\xD8\xC8\xCC\xD9")},
      {"the whole pangram", "Příliš žluťoučký kůň úpěl ďábelské ódy", A("Příliš žluťoučký kůň úpěl ďábelské ódy")},
      {"quotes and the euro", "„1 €“", String("\x84" "1 \x80\x93")},
  };
  for (const Row& r : rows) {
    edit_->Clear();
    TypeText(edit_, U(r.typed));
    EXPECT_EQ(edit_->Text(), r.bytes) << r.name;
    EXPECT_EQ(rtl::FirstUnencodableChar(edit_->UnicodeText()), QString()) << r.name;
  }
  // QTest's own typing, which knows ASCII keys only, ends up in the same field.
  QTest::keyClicks(QtWidget(edit_), "!?");
  EXPECT_EQ(edit_->Text(), String("\x84" "1 \x80\x93!?"));
}

TEST_F(FieldsTest, ACharacterOutsideTheCodePageReadsAsAQuestionMark) {
  TypeText(edit_, U("pes Жук"));
  EXPECT_EQ(edit_->Text(), "pes ???");
  EXPECT_EQ(rtl::FirstUnencodableChar(edit_->UnicodeText()), U("Ж"));

  QtWidget<QLineEdit>(edit_)->setText(U("úsměv 😀 ahoj"));  // pasted: a character beyond 16 bits
  EXPECT_EQ(edit_->Text(), A("úsměv ? ahoj"));
  EXPECT_EQ(rtl::FirstUnencodableChar(edit_->UnicodeText()), U("😀"));
}

TEST_F(FieldsTest, APastedDecomposedLetterReadsAsTheLetter) {
  // "kočka" with the háček as a combining mark, as some files and pages hold it.
  const QString decomposed = QString::fromUtf8("koc\xCC\x8Cka");
  QtWidget<QLineEdit>(edit_)->setText(decomposed);
  EXPECT_EQ(edit_->Text(), "ko\xE8ka");
  EXPECT_EQ(rtl::FirstUnencodableChar(edit_->UnicodeText()), QString());
  QGuiApplication::clipboard()->setText(decomposed + "\n");
  memo_->SetFocus();
  QTest::keyClick(QtWidget(memo_), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_->Text(), "ko\xE8ka\r\n");
}

TEST_F(FieldsTest, TextStaysReadableOnTheBackgroundItIsGiven) {
  QWidget* field = QtWidget(edit_);
  QPalette dark = field->palette();
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  field->setPalette(dark);
  edit_->SetColor(vcl::clRed);
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
  edit_->SetColor(vcl::RGB(0, 0, 128));
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
  edit_->SetColor(vcl::clWhite);
  EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
}

TEST_F(FieldsTest, SetTextShowsTheBytesAsTheirCharacters) {
  edit_->SetText(String("\x8A\x9A \x80 \xA0"));
  EXPECT_EQ(edit_->UnicodeText(), U("Šš € \u00A0"));
  EXPECT_EQ(QtWidget<QLineEdit>(edit_)->text(), edit_->UnicodeText());
  EXPECT_EQ(edit_->Text(), String("\x8A\x9A \x80 \xA0"));
}

TEST_F(FieldsTest, AnEditHoldsTextOfAnyLength) {
  const String word = String(40000, 'x') + "ž"_a;
  edit_->SetText(word);
  ASSERT_EQ(edit_->Text().size(), word.size());
  EXPECT_EQ(edit_->Text(), word);
  QtWidget<QLineEdit>(edit_)->end(false);
  TypeText(edit_, U("ý"));
  ASSERT_EQ(edit_->Text().size(), word.size() + 1);
  EXPECT_EQ(edit_->Text(), word + "ý"_a);
}

TEST_F(FieldsTest, MemoTextRoundTrip) {
  struct Row {
    const char* name;
    String set;
    String read;
  } rows[] = {
      {"CR LF breaks lines", A("pes\r\nkočka\r\nkůň"), A("pes\r\nkočka\r\nkůň")},
      {"LF alone breaks lines too", A("pes\nkočka"), A("pes\r\nkočka")},
      {"a no-break space is kept", String("dobr\xE9\xA0r\xE1no"), String("dobr\xE9\xA0r\xE1no")},
      {"empty lines are kept", "a\r\n\r\n\r\nb", "a\r\n\r\n\r\nb"},
      {"a final line break is kept", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"empty", "", ""},
      {"a long line that wraps is still one line", String(300, 'w') + " " + String(300, 'x'),
       String(300, 'w') + " " + String(300, 'x')},
  };
  for (const Row& r : rows) {
    memo_->SetText(r.set);
    EXPECT_EQ(memo_->Text(), r.read) << r.name;
  }
  // The last row did wrap on screen: its last letter is drawn below its first.
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(QtWidget(memo_))->textInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return text->characterRect(600).top() > text->characterRect(0).bottom(); }));
}

TEST_F(FieldsTest, TypedMemoLinesReadWithCrLf) {
  memo_->SetFocus();
  TypeText(memo_, U("první"));
  QTest::keyClick(QtWidget(memo_), Qt::Key_Return);
  TypeText(memo_, U("druhý"));
  QTest::keyClick(QtWidget(memo_), Qt::Key_Return, Qt::ShiftModifier);  // a line break within the paragraph
  TypeText(memo_, U("třetí\u00A0řádek"));
  EXPECT_EQ(memo_->Text(), String("prvn\xED\r\ndruh\xFD\r\nt\xF8" "et\xED\xA0\xF8\xE1" "dek"));
  EXPECT_EQ(memo_->UnicodeText(), U("první\ndruhý\ntřetí\u00A0řádek"));

  TypeText(memo_, U(" Ж"));
  EXPECT_EQ(rtl::FirstUnencodableChar(memo_->UnicodeText()), U("Ж"));
  EXPECT_EQ(memo_->Text().substr(memo_->Text().size() - 2), " ?");
}

// ---- accessible names ----

namespace {

QString AccessibleName(vcl::TControl* control) { return QtWidget(control)->accessibleName(); }

QString ScreenReaderName(vcl::TControl* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(QtWidget(control));
  return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

TEST_F(VclTest, AFieldInAGroupBoxIsNamedAfterTheGroup) {
  vcl::TForm form;
  vcl::TGroupBox* group = new vcl::TGroupBox(&form, 8, 8, 300, 280, "Jazyk 1"_a);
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
      {"the caption it was built with", "Jazyk 1"_a, "Jazyk 1"},
      {"a new caption", "Čeština"_a, "Čeština"},
      {"an ampersand stays one ampersand", "Slovo & překlad"_a, "Slovo & překlad"},
  };
  for (const Step& s : steps) {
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

TEST_F(VclTest, AGroupBoxIsReadByItsOwnCaption) {
  vcl::TForm form;
  auto* outer = new vcl::TGroupBox(&form, 0, 0, 300, 200, "Obsah slovníku"_a);
  auto* inner = new vcl::TGroupBox(outer, 8, 16, 150, 150, "Jazyk 1");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QtWidget(inner));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), U("Jazyk 1"));
  inner->SetCaption("Angličtina"_a);
  EXPECT_EQ(a->text(QAccessible::Name), U("Angličtina"));
}

TEST_F(VclTest, ALabelNamesItsFocusControl) {
  vcl::TForm form;
  vcl::TGroupBox* group = new vcl::TGroupBox(&form, 8, 8, 300, 100, "Nový slovník"_a);
  vcl::TLabel* label = new vcl::TLabel(group, 8, 20, "Název slovníku:"_a);
  vcl::TEdit* edit = new vcl::TEdit(group, 8, 40, 200, 21);
  vcl::TEdit* other = new vcl::TEdit(group, 8, 70, 200, 21);
  label->SetFocusControl(edit);
  EXPECT_EQ(AccessibleName(edit), U("Název slovníku:"));

  label->SetCaption("Jméno souboru:"_a);
  EXPECT_EQ(AccessibleName(edit), U("Jméno souboru:")) << "follows the label's caption";

  group->SetCaption("Úprava slovníku"_a);
  EXPECT_EQ(AccessibleName(edit), U("Jméno souboru:")) << "the label's name wins over the group's";
  EXPECT_EQ(AccessibleName(other), U("Úprava slovníku")) << "a field without a label keeps the group's";
}
