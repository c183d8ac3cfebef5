// The learning drill driven through the learning window as a user drives it.
#include "tests/trainer/TrainerFixture.h"

using namespace trainertest;
using Strings = std::vector<AnsiString>;

namespace {

class Drill : public TrainerRun {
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

TEST_F(Drill, TheRunsDrawSequenceInEachMode) {
  StartTrainer({{"d", Pairs(10)}});
  LoadAndStart();
  // Random direction: pairs 0, 8, 2, 3; the third asked from the second list.
  EXPECT_EQ(Questions(3), (Strings{"a0", "a8", "b2", "a3"}));
  Click(f2->Button4);

  // The generator goes on where it was: a reset does not restart the sequence, and a
  // fresh run with a fixed direction asks 0, 0, 8, 2.
  Click(f2->Button1);
  EXPECT_EQ(f2->Label1->Caption(), "a3");
  TearDown();
  StartTrainer({{"d", Pairs(10)}});
  f2->RadioButton1->click();
  LoadAndStart();
  EXPECT_EQ(Questions(3), (Strings{"a0", "a0", "a8", "a2"}));
  TearDown();
  StartTrainer({{"d", Pairs(10)}});
  f2->RadioButton2->click();
  LoadAndStart();
  EXPECT_EQ(Questions(3), (Strings{"b0", "b0", "b8", "b2"}));
}

TEST_F(Drill, ChangingTheDirectionWhileRunningAffectsTheNextDrawOnly) {
  StartTrainer({{"d", Pairs(10)}});
  LoadAndStart();
  EXPECT_EQ(f2->Label1->Caption(), "a0");
  testsupport::ClickIndicator(f2->RadioButton2);
  EXPECT_EQ(f2->Label1->Caption(), "a0");
  Click(f2->Button2);
  EXPECT_EQ(f2->Label1->Caption(), "b8");  // pair 8 of the run's sequence, now asked backwards
}

TEST_F(Drill, RatingIsAnExactComparison) {
  StartTrainer({{"d", {"Anglicky", {"cat"}, "Cesky", {"kočka"_a}}}, {"empty", {"A", {""}, "B", {""}}}});
  f2->RadioButton1->click();
  LoadAndStart();
  ASSERT_EQ(f2->Label1->Caption(), "cat");
  struct Row {
    const char* name;
    const char* typed;
    bool right;
  } rows[] = {
      {"exact, with Czech letters typed", "kočka", true},
      {"letter case differs", "Kočka", false},
      {"trailing space", "kočka ", false},
      {"leading space", " kočka", false},
      {"without the háček", "kocka", false},
      {"empty answer", "", false},
  };
  int right = 0, wrong = 0;
  for (const Row& r : rows) {
    Type(r.typed);
    Click(f2->Button3);
    (r.right ? right : wrong)++;
    EXPECT_EQ(f2->Label13->Caption(), (r.right ? "Správně přeloženo cat"_a : "Chybně přeloženo cat"_a)) << r.name;
    EXPECT_EQ(f2->Label13->FontColor(), r.right ? vcl::RGB(0, 128, 0) : vcl::RGB(255, 0, 0)) << r.name;
    EXPECT_EQ(f2->Label6->Caption(), std::to_string(right)) << r.name;
    EXPECT_EQ(f2->Label7->Caption(), std::to_string(wrong)) << r.name;
    EXPECT_EQ(f2->Edit1->Text(), "") << r.name;
  }
  // Newest first; a wrong answer adds the word, then its right translation below it.
  const Strings history = History();
  ASSERT_EQ(history.size(), 1u + 2u * 5u);
  EXPECT_EQ(history[0], "Chybně přeloženo cat"_a);
  EXPECT_EQ(history[1], "Správně má být kočka"_a);
  EXPECT_EQ(history.back(), "Správně přeloženo cat"_a);

  // An empty answer is right only when the expected word is empty.
  TearDown();
  StartTrainer({{"empty", {"A", {""}, "B", {""}}}});
  LoadAndStart();
  Click(f2->Button3);
  EXPECT_EQ(f2->Label6->Caption(), "1");
  Type("x");
  Click(f2->Button3);
  EXPECT_EQ(f2->Label7->Caption(), "1");
  EXPECT_EQ(History().front(), "Chybně přeloženo "_a);
}

TEST_F(Drill, SkipCountsNeitherRightNorWrongAndAddsTwoHistoryLines) {
  StartTrainer({{"d", {"Anglicky", {"cat"}, "Cesky", {"kočka"_a}}}});
  f2->RadioButton1->click();
  LoadAndStart();
  Type("něco");
  Click(f2->Button2);
  EXPECT_EQ(f2->Label13->Caption(), "Přeskočeno cat"_a);
  EXPECT_EQ(f2->Label13->FontColor(), vcl::RGB(128, 128, 128));
  EXPECT_EQ(History(), (Strings{"Přeskočeno slovo cat"_a, "Správně má být kočka"_a}));
  EXPECT_EQ((Strings{f2->Label6->Caption(), f2->Label7->Caption(), f2->Label8->Caption()}), (Strings{"0", "0", "1"}));
  EXPECT_EQ(f2->Edit1->Text(), "");
}

TEST_F(Drill, ResetPutsEveryLabelBackAndTheTotalFollowsAtTheRefresh) {
  StartTrainer({{"d", Pairs(10)}});
  EXPECT_EQ(f2->Label1->Caption(), "_____");
  LoadAndStart();
  EXPECT_FALSE(f2->Button1->isEnabled());
  EXPECT_TRUE(f2->Button2->isEnabled() && f2->Button3->isEnabled() && f2->Button4->isEnabled());
  Type("a");
  Click(f2->Button3);
  Click(f2->Button2);
  f2->Timer2Timer();
  f2->Timer1Timer();
  EXPECT_EQ(f2->Label9->Caption(), "2");
  EXPECT_EQ(f2->Label15->Caption(), "2");
  Type("typed, not checked");

  Click(f2->Button4);
  EXPECT_EQ(f2->Label1->Caption(), "-----");
  EXPECT_EQ(f2->Edit1->Text(), "");
  for (vcl::TLabel* l : {f2->Label6, f2->Label7, f2->Label8, f2->Label11, f2->Label15}) EXPECT_EQ(l->Caption(), "0");
  EXPECT_EQ(f2->Label9->Caption(), "2");  // until the next refresh
  QTRY_COMPARE_WITH_TIMEOUT(f2->Label9->Caption(), AnsiString("0"), 2000);
  EXPECT_EQ(f2->Label13->Caption(), "Hodnocení"_a);
  EXPECT_EQ(f2->Label13->FontColor(), vcl::RGB(0, 0, 0));
  EXPECT_EQ(f2->ListBox1->Count(), 0);
  EXPECT_TRUE(f2->Button1->isEnabled());
  EXPECT_FALSE(f2->Button2->isEnabled() || f2->Button3->isEnabled() || f2->Button4->isEnabled());
  EXPECT_FALSE(f2->Timer2->Enabled());
}

TEST_F(Drill, WordsPerSecondInTheGeneralFloatFormat) {
  StartTrainer({});
  rtl::SetDecimalSeparator(',');
  struct Row {
    const char* right;
    const char* seconds;
    const char* shown;
  } rows[] = {{"7", "3", "2,33333333333333"}, {"1", "12500", "8E-5"}, {"10", "4", "2,5"}, {"6", "3", "2"}};
  for (const Row& r : rows) {
    f2->Label6->SetCaption(r.right);
    f2->Label11->SetCaption(r.seconds);
    f2->Drill().Refresh();
    EXPECT_EQ(f2->Label15->Caption(), r.shown) << r.right << " in " << r.seconds;
  }
  // With no second counted the average keeps its value.
  f2->Label11->SetCaption("0");
  f2->Label6->SetCaption("50");
  f2->Drill().Refresh();
  EXPECT_EQ(f2->Label15->Caption(), "2");
  EXPECT_EQ(f2->Label9->Caption(), "50");
}

TEST_F(Drill, DrawFailuresShowTheErrorBoxAndKeepTheDrillRunning) {
  // 3 + 2 words: half of 5 is "2,5", which is no integer.
  StartTrainer({{"odd", {"A", {"x", "y", "z"}, "B", {"p", "q"}}}});
  rtl::SetDecimalSeparator(',');
  LoadAndStart();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.toStdString(), "'2,5' is not a valid integer value.");
  EXPECT_EQ(boxes_[0].title, QString("Vokabo 3.0"));
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Error);
  EXPECT_EQ(f2->Label1->Caption(), "_____");
  EXPECT_FALSE(f2->Button1->isEnabled());
  EXPECT_TRUE(f2->Button3->isEnabled());
}

TEST_F(Drill, AnIndexBeyondAListAndAClearedMainWindow) {
  // 1 + 3 words make two pairs; the third draw picks pair 1, which the first list lacks.
  StartTrainer({{"uneven", {"A", {"x"}, "B", {"p", "q", "r"}}}});
  f2->RadioButton1->click();
  LoadAndStart();
  Click(f2->Button2);
  EXPECT_EQ(f2->Label1->Caption(), "x");
  EXPECT_TRUE(boxes_.empty());
  Click(f2->Button2);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.toStdString(), "List index out of bounds (1)");
  // Clearing the main window makes the next draw fail at index 0; the skip itself counted.
  Click(f1->Button3);
  Click(f2->Button2);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text.toStdString(), "List index out of bounds (0)");
  EXPECT_EQ(f2->Label8->Caption(), "3");
}

TEST_F(Drill, TheKeyboardStaysInTheAnswerField) {
  StartTrainer({{"d", Pairs(10)}});
  Click(f1->Button1);
  Click(f1->Button2);
  QApplication::setActiveWindow(f2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f2));
  for (vcl::TButton* button : {f2->Button1, f2->Button3, f2->Button2}) {
    button->setFocus();
    Click(button);
    EXPECT_EQ(QApplication::focusWidget(), f2->Edit1) << button->metaObject()->className();
  }
  // What is typed next goes into the answer.
  QTest::keyClicks(QApplication::focusWidget(), "b8");
  EXPECT_EQ(f2->Edit1->Text(), "b8");
}
