// Every kind of control on one form, drawn and looked at: the pixels say whether the
// rule is one dark row, the red texts and the red field are red, the picture is shown.
// With VOKABO_SCREENSHOT_DIR set the picture is also saved there as a PNG for a human
// to look at; without it the test leaves nothing behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/QtPicture.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

class AllControlsForm : public vcl::TForm {
 public:
  AllControlsForm() {
    SetCaption("Ukázka ovládacích prvků");
    SetBorder(vcl::BorderStyle::Single, {.minimize = true, .maximize = false});
    SetClientSize(480, 372);
    GroupBox1 = new vcl::TGroupBox(this, 8, 8, 464, 150, "Příliš žluťoučký kůň");
    Label1 = new vcl::TLabel(GroupBox1, 16, 24, "Tučný: úpěl ďábelské ódy");
    Label1->SetBold(true);
    Label2 = new vcl::TLabel(GroupBox1, 16, 48, "Červený: Špatně!");
    Label2->SetFontColor(vcl::clRed);
    Label2->SetBold(true);
    Edit1 = new vcl::TEdit(GroupBox1, 16, 72, 200, 21);
    Edit1->SetText("Řeřicha");
    Edit1->SetColor(vcl::clRed);
    RadioButton1 = new vcl::TRadioButton(GroupBox1, 16, 104, 100, 17, "Jazyk 1");
    RadioButton2 = new vcl::TRadioButton(GroupBox1, 120, 104, 100, 17, "Jazyk 2");
    RadioButton1->SetChecked(true);
    Memo1 = new vcl::TMemo(GroupBox1, 232, 24, 216, 110);
    Memo1->SetText("První řádek\r\nDruhý řádek je dlouhý, a proto se zalomí\r\nŤ Ď Ň Ů");
    ListBox1 = new vcl::TListBox(this, 8, 168, 150, 100);
    ListBox1->Assign({"pes", "kočka", "kůň", "želva", "čáp"});
    ComboBox1 = new vcl::TComboBox(this, 168, 168, 150, 21);
    ComboBox1->Assign({"angličtina", "čeština"});
    ComboBox1->SetItemIndex(1);
    Button1 = new vcl::TButton(this, 168, 200, 150, 33, "START");
    Button1->SetBold(true);
    Button1->SetFontHeight(16);
    Button2 = new vcl::TButton(this, 168, 240, 150, 25, "Zkontrolovat");
    Button2->SetFontColor(vcl::clRed);
    Image1 = new vcl::TImage(this, 336, 168, 64, 64);
    QPixmap picture(64, 64);
    picture.fill(QColor(0, 0, 255));
    Image1->SetPicture(vcl::PictureOf({picture}));
    Shape1 = new vcl::TShape(this, 8, 280, 464, 1);
    Label3 = new vcl::TLabel(this, 8, 290, "Obyčejný popisek v barvě textu okna");
    // Laid out as the trainer's dictionary choice: the controls at top 16 of the group.
    GroupBox2 = new vcl::TGroupBox(this, 8, 314, 377, 49, "Používaný slovník");
    ComboBox2 = new vcl::TComboBox(GroupBox2, 8, 16, 177, 21);
    Button3 = new vcl::TButton(GroupBox2, 192, 16, 121, 25, "Nahrát slovník");
  }
  vcl::TGroupBox* GroupBox1;
  vcl::TGroupBox* GroupBox2;
  vcl::TComboBox* ComboBox2;
  vcl::TButton* Button3;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TEdit* Edit1;
  vcl::TRadioButton* RadioButton1;
  vcl::TRadioButton* RadioButton2;
  vcl::TMemo* Memo1;
  vcl::TListBox* ListBox1;
  vcl::TComboBox* ComboBox1;
  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TImage* Image1;
  vcl::TShape* Shape1;
};

// The form as drawn, read in the coordinates of the form or of one of its controls.
class Picture {
 public:
  explicit Picture(vcl::TForm* form) : image_(QtWidget(form)->grab().toImage()), form_(QtWidget(form)) {}
  QColor At(QPoint p) const {
    const qreal ratio = image_.devicePixelRatio();
    return image_.pixelColor(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
  }
  QColor At(vcl::TControl* c, QPoint p) const { return At(QtWidget(c)->mapTo(form_, p)); }
  int RedPixels(vcl::TControl* c) const { return Count(c, IsClearlyRed); }
  int DarkPixels(vcl::TControl* c, QRect area) const {
    return Count(
        c, [](QColor color) { return qGray(color.rgb()) < 100; }, area);
  }
  const QImage& Image() const { return image_; }

 private:
  template <class Test>
  int Count(vcl::TControl* c, Test test, QRect area = {}) const {
    if (area.isNull()) area = QRect(0, 0, c->Width(), c->Height());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += test(At(c, {x, y})) ? 1 : 0;
    return n;
  }
  QImage image_;
  QWidget* form_;
};

// The form pointer outlives the application object, which sets it to null.
class Drawn : public VclTest {
 protected:
  AllControlsForm* form = nullptr;
};

}  // namespace

TEST_F(Drawn, EveryKindOfControlAsDrawn) {
  app_->CreateForm(form);
  ASSERT_TRUE(ShowAndWait(form));
  const Picture picture(form);

  if (qEnvironmentVariableIsSet("VOKABO_SCREENSHOT_DIR")) {
    const QString dir = qEnvironmentVariable("VOKABO_SCREENSHOT_DIR");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(picture.Image().save(dir + "/vcl-controls.png")) << dir.toStdString();
  }

  // The rule: one dark row between light ones, along its whole width.
  vcl::TShape* rule = form->Shape1;
  for (int x = 0; x < rule->Width(); x += 8) {
    EXPECT_LT(qGray(picture.At(rule, {x, 0}).rgb()), 60) << "rule at x=" << x;
    EXPECT_GT(qGray(picture.At(rule, {x, -1}).rgb()), 150) << "above the rule at x=" << x;
    EXPECT_GT(qGray(picture.At(rule, {x, 1}).rgb()), 150) << "below the rule at x=" << x;
  }

  // Red where red was asked for, and only there.
  EXPECT_GT(picture.RedPixels(form->Label2), 20) << "the red label";
  EXPECT_GT(picture.RedPixels(form->Button2), 20) << "the red-text button";
  EXPECT_EQ(picture.RedPixels(form->Label1), 0) << "the bold label is in the window-text colour";
  EXPECT_EQ(picture.RedPixels(form->Label3), 0);
  EXPECT_EQ(picture.RedPixels(form->Button1), 0);
  EXPECT_GT(picture.DarkPixels(form->Label3, {}), 20) << "the plain label's letters are drawn";
  const QColor field = picture.At(form->Edit1, {form->Edit1->Width() - 10, form->Edit1->Height() / 2});
  EXPECT_EQ(field, QColor(255, 0, 0)) << "the red field's background";

  // The picture, the bold 16-pixel button, the group box caption.
  EXPECT_EQ(picture.At(form->Image1, {32, 32}), QColor(0, 0, 255));
  EXPECT_TRUE(QtWidget(form->Button1)->font().bold());
  EXPECT_EQ(QtWidget(form->Button1)->font().pixelSize(), 16);
  EXPECT_EQ(form->GroupBox1->Caption(), "Příliš žluťoučký kůň");
  EXPECT_GT(picture.DarkPixels(form->GroupBox1, {8, 0, 150, 14}), 20) << "the group box caption is drawn";
  EXPECT_TRUE(form->RadioButton1->Checked());
  EXPECT_EQ(form->ComboBox1->SelectedText(), "čeština");
}

TEST_F(Drawn, AGroupBoxFrameRunsAboveControlsAtTopSixteen) {
  app_->CreateForm(form);
  ASSERT_TRUE(ShowAndWait(form));
  const Picture picture(form);
  // Down a column right of the caption: the first pixel unlike the window's background
  // is the frame's top line.
  vcl::TGroupBox* group = form->GroupBox2;
  const int x = group->Width() - 20;
  const int background = qGray(picture.At(group, {x, 0}).rgb());
  int frameTop = -1;
  for (int y = 1; y < group->Height() && frameTop < 0; ++y)
    if (std::abs(qGray(picture.At(group, {x, y}).rgb()) - background) > 15) frameTop = y;
  ASSERT_GE(frameTop, 0) << "no frame found";
  EXPECT_LT(frameTop, form->Button3->Top()) << "the frame's top line crosses the controls at top 16";
}
