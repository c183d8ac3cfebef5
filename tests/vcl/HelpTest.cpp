// The program's help: F1 in any of the program's windows and a label's click open the
// help file with the desktop's program (recorded here, never a real browser); with no
// help file there is nothing to open, and never a box.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/RecordingUrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;

namespace {

class FieldsForm : public vcl::TForm {
 public:
  FieldsForm() {
    SetClientSize(320, 200);
    Edit1 = new vcl::TEdit(this, 8, 8, 200, 21);
    Memo1 = new vcl::TMemo(this, 8, 40, 200, 100);
    Button1 = new vcl::TButton(this, 220, 8, 75, 25, "OK");
    Label1 = new vcl::TLabel(this, 8, 160, "Návod: README.md");
  }
  vcl::TEdit* Edit1;
  vcl::TMemo* Memo1;
  vcl::TButton* Button1;
  vcl::TLabel* Label1;
};

// F1 as the user presses it: through the window system, which hands it to the
// window's focused control.
void PressF1(vcl::TControl* focused) {
  focused->SetFocus();
  QTest::keyClick(QtWidget(focused)->window()->windowHandle(), Qt::Key_F1);
}

class Help : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    guide_ = folder_.filePath("navod.html");
    QFile file(guide_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html><title>N</title>");
    file.close();
    opener_ = &testsupport::RecordUrls(*app_, urls_);
    app_->CreateForm(form1_);
    app_->CreateForm(form2_);
    ASSERT_TRUE(ShowAndWait(form1_));
    ASSERT_TRUE(ShowAndWait(form2_));
  }
  QUrl Guide() const { return QUrl::fromLocalFile(guide_); }

  QTemporaryDir folder_;
  QString guide_;
  std::vector<QUrl> urls_;
  testsupport::RecordingUrls* opener_ = nullptr;
  FieldsForm* form1_ = nullptr;
  FieldsForm* form2_ = nullptr;
};

}  // namespace

TEST_F(Help, F1InEveryWindowAndEveryFieldOpensTheHelpFile) {
  app_->SetHelpFile(guide_.toStdString());
  int presses = 0;
  for (FieldsForm* form : {form1_, form2_}) {
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{form->Edit1, form->Memo1, form->Button1}) {
      PressF1(control);
      ++presses;
      ASSERT_EQ(urls_.size(), static_cast<size_t>(presses)) << "press " << presses;
      EXPECT_EQ(urls_.back(), Guide());
    }
    // The key goes to the help alone: no field takes it as typing.
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_EQ(form->Memo1->Text(), "");
  }
  EXPECT_TRUE(Boxes().empty());
  // Another key with F1 is not help.
  form1_->Edit1->SetFocus();
  QTest::keyClick(QtWidget(form1_)->windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(urls_.size(), static_cast<size_t>(presses));
}

TEST_F(Help, WithoutAHelpFileNothingOpensAndNoBoxIsShown) {
  struct Case {
    const char* name;
    QString file;
  };
  const Case cases[] = {
      {"no help file named", QString()},
      {"the file is missing", folder_.filePath("missing.html")},
      {"the file is a folder", folder_.path()},
  };
  for (const Case& c : cases) {
    app_->SetHelpFile(c.file.toStdString());
    PressF1(form1_->Edit1);
    app_->ShowHelp();
    EXPECT_TRUE(urls_.empty()) << c.name;
  }
  // A desktop with no program for the page: the opener fails, and that is all.
  app_->SetHelpFile(guide_.toStdString());
  opener_->opens = false;
  PressF1(form2_->Button1);
  app_->ShowHelp();
  EXPECT_EQ(urls_, (std::vector<QUrl>{Guide(), Guide()}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Help, ALabelsClickRunsOnClickThroughTheDispatch) {
  vcl::TLabel* label = form1_->Label1;
  EXPECT_EQ(label->Cursor(), vcl::crDefault);
  EXPECT_EQ(QtWidget(label)->cursor().shape(), Qt::ArrowCursor);
  label->SetCursor(vcl::crHandPoint);
  EXPECT_EQ(label->Cursor(), vcl::crHandPoint);
  EXPECT_EQ(QtWidget(label)->cursor().shape(), Qt::PointingHandCursor);

  int runs = 0;
  label->OnClick = [&] {
    ++runs;
    throw rtl::EListError(2);
  };
  ClickThroughWindow(label);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Boxes(), std::vector<Box>{ErrorBox("List index out of bounds (2)")});
  // The right button, and a press that is released elsewhere, are no click.
  QWidget* widget = QtWidget(label);
  QTest::mouseClick(widget, Qt::RightButton);
  QTest::mousePress(widget, Qt::LeftButton);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() + 20, widget->height() / 2));
  EXPECT_EQ(runs, 1);
  // The caption stays as it was; without a handler a click does nothing.
  EXPECT_EQ(label->Caption(), "Návod: README.md");
  label->OnClick = nullptr;
  ClickThroughWindow(label);
  label->SetCursor(vcl::crDefault);
  EXPECT_EQ(label->Cursor(), vcl::crDefault);
  EXPECT_EQ(Boxes().size(), 1u);
}
