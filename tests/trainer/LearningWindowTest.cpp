// The learning window on top of the drill, driven as a user drives it: the colour of
// each verdict, the buttons and clocks of a running drill, the error box of a failing
// draw, the keyboard, and a draw sequence that every start of the program repeats.
#include "tests/trainer/TrainerFixture.h"

#include "platform/rtl/Convert.h"

using namespace trainertest;
using Strings = std::vector<String>;

namespace {

class LearningWindow : public TrainerRun {
 protected:
  // The question shown after START and after each of `skips` skips.
  Strings Questions(int skips) {
    Strings asked{f2->Label1->Caption()};
    for (int i = 0; i < skips; ++i) {
      Click(f2->Button2);
      asked.push_back(f2->Label1->Caption());
    }
    return asked;
  }
};

}  // namespace

TEST_F(LearningWindow, EachVerdictHasItsColourAndItsCounter) {
  StartTrainer({{"d", {"Anglicky", {"cat"}, "Cesky", {"kočka"}}}});
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  ASSERT_EQ(f2->Label1->Caption(), "cat");
  struct Row {
    const char* name;
    std::function<void()> act;
    String rating;
    vcl::TColor colour;
    Strings counters;  // right, wrong, skipped
  } rows[] = {
      // clang-format off
      {"right, in green", [&] { Type("kočka"); Click(f2->Button3); }, "Správně přeloženo cat", vcl::RGB(0, 128, 0),
       {"1", "0", "0"}},
      {"wrong, in red", [&] { Type("Kočka"); Click(f2->Button3); }, "Chybně přeloženo cat", vcl::RGB(255, 0, 0),
       {"1", "1", "0"}},
      {"skipped, in grey", [&] { Click(f2->Button2); }, "Přeskočeno cat", vcl::RGB(128, 128, 128), {"1", "1", "1"}},
      {"reset, in black", [&] { Click(f2->Button4); }, "Hodnocení", vcl::RGB(0, 0, 0), {"0", "0", "0"}},
      // clang-format on
  };
  for (const Row& r : rows) {
    r.act();
    EXPECT_EQ(f2->Label13->Caption(), r.rating) << r.name;
    EXPECT_EQ(f2->Label13->FontColor(), r.colour) << r.name;
    EXPECT_EQ((Strings{f2->Label6->Caption(), f2->Label7->Caption(), f2->Label8->Caption()}), r.counters) << r.name;
    EXPECT_EQ(f2->Edit1->Text(), "") << r.name;
  }
}

TEST_F(LearningWindow, StartAndResetSetTheButtonsTheClockAndTheStatistics) {
  StartTrainer({{"d", Pairs(10)}});
  EXPECT_EQ(f2->Label1->Caption(), "_____");
  LoadAndStart();
  EXPECT_FALSE(f2->Button1->Enabled());
  EXPECT_TRUE(f2->Button2->Enabled() && f2->Button3->Enabled() && f2->Button4->Enabled());
  EXPECT_TRUE(f2->Timer2->Enabled()) << "the seconds count";
  Type("a");
  Click(f2->Button3);
  Click(f2->Button2);
  QTRY_COMPARE_WITH_TIMEOUT(f2->Label9->Caption(), String("2"), 2000);  // the 100 ms refresh

  Type("typed, not checked");
  Click(f2->Button4);
  EXPECT_EQ(f2->Label1->Caption(), "-----");
  EXPECT_EQ(f2->Edit1->Text(), "");
  EXPECT_EQ(f2->ListBox1->Count(), 0);
  QTRY_COMPARE_WITH_TIMEOUT(f2->Label9->Caption(), String("0"), 2000);
  EXPECT_TRUE(f2->Button1->Enabled());
  EXPECT_FALSE(f2->Button2->Enabled() || f2->Button3->Enabled() || f2->Button4->Enabled());
  EXPECT_FALSE(f2->Timer2->Enabled());
}

TEST_F(LearningWindow, EveryStartOfTheProgramDrawsTheSameSequence) {
  for (int start = 0; start < 2; ++start) {
    StartTrainer({{"d", Pairs(10)}});
    LoadAndStart();
    EXPECT_EQ(Questions(3), (Strings{"a0", "a8", "b2", "a3"})) << "start " << start;
  }
}

TEST_F(LearningWindow, ChangingTheDirectionWhileRunningAffectsTheNextDrawOnly) {
  StartTrainer({{"d", Pairs(10)}});
  LoadAndStart();
  EXPECT_EQ(f2->Label1->Caption(), "a0");
  testsupport::ClickIndicator(f2->RadioButton2);
  EXPECT_EQ(f2->Label1->Caption(), "a0");
  Click(f2->Button2);
  EXPECT_EQ(f2->Label1->Caption(), "b8");  // pair 8 of the run's sequence, now asked backwards
}

TEST_F(LearningWindow, ADrawFailureShowsTheErrorBoxAndTheDrillRunsOn) {
  // 3 + 2 words: half of 5 is "2,5", which is no integer.
  StartTrainer({{"odd", {"A", {"x", "y", "z"}, "B", {"p", "q"}}}});
  rtl::SetDecimalSeparator(',');
  LoadAndStart();
  EXPECT_EQ(boxes_, (std::vector<Box>{{vcl::BoxKind::Error, "Vokabo 3.0", "'2,5' is not a valid integer value."}}));
  EXPECT_EQ(f2->Label1->Caption(), "_____");
  EXPECT_FALSE(f2->Button1->Enabled());
  EXPECT_TRUE(f2->Button3->Enabled());

  // Clearing the main window makes the next draw fail at index 0; the skip itself counted.
  Click(f1->Button3);
  Click(f2->Button2);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text.toStdString(), "List index out of bounds (0)");
  EXPECT_EQ(f2->Label8->Caption(), "1");
}

TEST_F(LearningWindow, TheKeyboardStaysInTheAnswerField) {
  StartTrainer({{"d", Pairs(10)}});
  Click(f1->Button1);
  Click(f1->Button2);
  QWidget* window = QtWidget(f2);
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const std::pair<const char*, vcl::TButton*> buttons[] = {
      {"START", f2->Button1}, {"Zkontrolovat", f2->Button3}, {"Přeskočit", f2->Button2}};
  for (auto [name, button] : buttons) {
    button->SetFocus();
    Click(button);
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(f2->Edit1)) << name;
  }
  // What is typed next goes into the answer.
  QTest::keyClicks(QApplication::focusWidget(), "b8");
  EXPECT_EQ(f2->Edit1->Text(), "b8");
}
