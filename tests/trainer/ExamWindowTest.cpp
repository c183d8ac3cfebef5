// "Zkoušení" from the main window through the learning window, driven as a user drives
// it: the window's caption, the exam's end box and the state behind it, the repetition
// and its label, the choice switched while the window is open, and the keyboard.
#include <QApplication>
#include <algorithm>

#include "tests/trainer/TrainerFixture.h"

using namespace trainertest;
using Strings = std::vector<String>;

namespace {

class ExamWindow : public TrainerRun {
 protected:
  // "Nahrát slovník", "Zkoušení", "Spustit".
  void LoadAndChooseExam() {
    Click(f1->Button1);
    testsupport::ClickIndicator(f1->RadioButton2);
    ASSERT_TRUE(f1->RadioButton2->Checked());
    Click(f1->Button2);
  }
  // The translation of a question of Pairs(): "a3" is answered "b3".
  static std::string AnswerOf(const String& question) { return (question[0] == 'a' ? "b" : "a") + question.substr(1); }
  static int PairOf(const String& question) { return std::stoi(question.substr(1)); }
  // Replies to questions until the drill stops: right where `right` says so, else
  // wrong and skipped by turns. The pairs asked, sorted.
  std::vector<int> Answer(const std::function<bool(int pair)>& right) {
    std::vector<int> asked;
    for (int miss = 0; f2->Drill().Running() && asked.size() < 100;) {
      const String question = f2->Label1->Caption();
      asked.push_back(PairOf(question));
      if (right(asked.back())) {
        Type(AnswerOf(question).c_str());
        Click(f2->Button3);
      } else if (miss++ % 2 == 0) {
        Type("?");
        Click(f2->Button3);
      } else {
        Click(f2->Button2);
      }
    }
    std::sort(asked.begin(), asked.end());
    return asked;
  }
  static Box Result(const char* utf8) { return {vcl::BoxKind::Information, "Vokabo 3.0", QString::fromUtf8(utf8)}; }
  Strings Counters() const { return {f2->Label6->Caption(), f2->Label7->Caption(), f2->Label8->Caption()}; }
};

}  // namespace

TEST_F(ExamWindow, AnExamAsksEachWordOnceAndEndsWithTheResultBox) {
  StartTrainer({{"d", Pairs(4)}});
  LoadAndChooseExam();
  EXPECT_TRUE(f2->Visible());
  EXPECT_EQ(f2->Caption(), "Zkoušení slovíček");
  EXPECT_FALSE(f2->Label16->Visible()) << "no repetition before the first exam";
  Click(f2->Button1);

  // What the window shows while the box is open.
  struct Behind {
    bool start, reset, check, ticking;
    String question;
  } behind{};
  recording_->whileOpen = [&] {
    behind = {f2->Button1->Enabled(), f2->Button4->Enabled(), f2->Button3->Enabled(), f2->Timer2->Enabled(),
              f2->Label1->Caption()};
  };
  // Pairs 0 and 2 right, 1 wrong and 3 skipped (or the other way round, by the order).
  EXPECT_EQ(Answer([](int pair) { return pair % 2 == 0; }), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(boxes_, (std::vector<Box>{Result("Zkoušení skončilo: správně 2 z 4 (50 %).")}));
  EXPECT_TRUE(behind.start);
  EXPECT_FALSE(behind.check || behind.ticking) << "stopped as a reset stops it";
  EXPECT_TRUE(behind.reset) << "a repetition is due";
  EXPECT_EQ(behind.question, "-----");

  // The counters and the history stay; the repetition is due.
  EXPECT_EQ(Counters(), (Strings{"2", "1", "1"}));
  EXPECT_EQ(f2->ListBox1->Count(), 2 + 2 * 2);
  EXPECT_NE(f2->Label13->Caption(), "Hodnocení") << "the last verdict stays";
  EXPECT_TRUE(f2->Label16->Visible());
  EXPECT_EQ(f2->Label16->Caption(), "Zbývá zopakovat: 2");
  EXPECT_TRUE(f2->Button4->Enabled()) << "\"Reset\" can drop the repetition";

  // START repeats the two missed; all right, nothing is due any more.
  Click(f2->Button1);
  EXPECT_FALSE(f2->Label16->Visible()) << "the repetition is under way";
  EXPECT_EQ(Answer([](int) { return true; }), (std::vector<int>{1, 3}));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], Result("Zkoušení skončilo: správně 2 z 2 (100 %)."));
  EXPECT_FALSE(f2->Label16->Visible());
  EXPECT_FALSE(f2->Button4->Enabled()) << "nothing to reset but the counters, as after learning's reset";
  EXPECT_EQ(Counters(), (Strings{"4", "1", "1"}));

  // Then a whole exam again; a reset in its middle drops nothing but the counters.
  Click(f2->Button1);
  Click(f2->Button2);
  Click(f2->Button4);
  EXPECT_EQ(Counters(), (Strings{"0", "0", "0"}));
  Click(f2->Button1);
  EXPECT_EQ(Answer([](int) { return false; }), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(boxes_.back(), Result("Zkoušení skončilo: správně 0 z 4 (0 %)."));
  EXPECT_EQ(f2->Label16->Caption(), "Zbývá zopakovat: 4");
  Click(f2->Button4);
  EXPECT_FALSE(f2->Label16->Visible()) << "Reset goes back to a whole exam";
  EXPECT_FALSE(f2->Button4->Enabled());
  EXPECT_EQ(f2->ListBox1->Count(), 0);
  Click(f2->Button1);
  EXPECT_EQ(Answer([](int) { return true; }), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ExamWindow, TheChoiceTakesEffectAtTheNextSpustit) {
  StartTrainer({{"d", Pairs(10)}});
  LoadAndStart();  // learning, as the program starts
  EXPECT_EQ(f2->Caption(), "Učení slovíček");
  Click(f2->Button2);
  ASSERT_EQ(f2->Label8->Caption(), "1");

  testsupport::ClickIndicator(f1->RadioButton2);
  EXPECT_EQ(f2->Caption(), "Učení slovíček") << "not before \"Spustit\"";
  EXPECT_TRUE(f2->Drill().Running());
  Click(f1->Button2);
  EXPECT_EQ(f2->Caption(), "Zkoušení slovíček");
  EXPECT_FALSE(f2->Drill().Running()) << "the drill reset";
  EXPECT_EQ(f2->Label8->Caption(), "0");
  EXPECT_EQ(f2->ListBox1->Count(), 0);
  EXPECT_EQ(f2->Label1->Caption(), "-----");

  // "Spustit" again with the same choice leaves the exam as it is.
  Click(f2->Button1);
  Click(f2->Button2);
  Click(f1->Button2);
  EXPECT_TRUE(f2->Drill().Running());
  EXPECT_EQ(f2->Label8->Caption(), "1");

  // Back to learning while the exam runs: asked first; "Ne" keeps the exam and the
  // choice as they were.
  testsupport::ClickIndicator(f1->RadioButton1);
  recording_->answer = false;
  Click(f1->Button2);
  const Box question{vcl::BoxKind::Question, "Vokabo 3.0", "Zkoušení ještě neskončilo. Opravdu začít znovu?"};
  EXPECT_EQ(boxes_, (std::vector<Box>{question}));
  EXPECT_EQ(f2->Caption(), "Zkoušení slovíček");
  EXPECT_TRUE(f2->Drill().Running());
  EXPECT_EQ(f2->Label8->Caption(), "1");
  EXPECT_TRUE(f1->RadioButton2->Checked()) << "the choice goes back to the exam under way";

  // "Ano": reset again, and the draws go on with the run's generator.
  testsupport::ClickIndicator(f1->RadioButton1);
  recording_->answer = true;
  Click(f1->Button2);
  EXPECT_EQ(boxes_, (std::vector<Box>{question, question}));
  EXPECT_EQ(f2->Caption(), "Učení slovíček");
  EXPECT_FALSE(f2->Drill().Running());
  Click(f2->Button1);
  for (int i = 0; i < 30; ++i) Click(f2->Button2);
  EXPECT_TRUE(f2->Drill().Running()) << "learning has no end";
  EXPECT_EQ(boxes_.size(), 2u);

  // Learning thrown away asks nothing.
  testsupport::ClickIndicator(f1->RadioButton2);
  Click(f1->Button2);
  EXPECT_EQ(f2->Caption(), "Zkoušení slovíček");
  EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(ExamWindow, ClearingTheDictionaryDropsTheRepetitionDue) {
  StartTrainer({{"d", Pairs(2)}});
  LoadAndChooseExam();
  Click(f2->Button1);
  Click(f2->Button2);
  Click(f2->Button2);
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_TRUE(f2->Label16->Visible());
  Click(f1->Button3);
  EXPECT_FALSE(f2->Label16->Visible());
  EXPECT_EQ(f2->Label8->Caption(), "2") << "the counters stay";

  // No exam of a cleared dictionary: it says so and stays idle.
  Click(f2->Button1);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], (Box{vcl::BoxKind::Information, "Vokabo 3.0", "Slovník je prázdný."}));
  EXPECT_FALSE(f2->Drill().Running());
  EXPECT_TRUE(f2->Button1->Enabled());
}

// By keyboard alone: Shift+Tab, the arrow up and Space from "Spustit" choose "Zkoušení", and at the
// exam's end the keyboard is on "START" for the repetition.
TEST_F(ExamWindow, TheKeyboardRoad) {
  StartTrainer({{"alfa", Pairs(2)}});
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(f1)));
  const auto hasKeyboard = [](vcl::TControl* control) { return QApplication::focusWidget() == QtWidget(control); };
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  press(Qt::Key_Tab);
  press(Qt::Key_Space);  // "Nahrát slovník"
  ASSERT_TRUE(hasKeyboard(f1->Button2));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(hasKeyboard(f1->RadioButton3)) << "Shift+Tab goes back to \"Opakování\"";
  press(Qt::Key_Up);
  ASSERT_TRUE(hasKeyboard(f1->RadioButton2)) << "the arrow up to \"Zkoušení\"";
  press(Qt::Key_Space);
  EXPECT_TRUE(f1->RadioButton2->Checked());
  EXPECT_FALSE(f1->RadioButton1->Checked());
  press(Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f1->Button2));
  press(Qt::Key_Space);  // "Spustit"
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(f2)));
  EXPECT_EQ(f2->Caption(), "Zkoušení slovíček");
  EXPECT_TRUE(hasKeyboard(f2->Button1));
  press(Qt::Key_Space);  // "START"
  ASSERT_TRUE(hasKeyboard(f2->Edit1));
  QTest::keyClicks(QtWidget(f2->Edit1), AnswerOf(f2->Label1->Caption()).c_str());
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f2->Button3));
  press(Qt::Key_Space);  // "Zkontrolovat": right
  EXPECT_TRUE(hasKeyboard(f2->Edit1));
  press(Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f2->Button2));
  press(Qt::Key_Space);  // "Přeskočit" the last word
  EXPECT_EQ(testsupport::Texts(boxes_), (std::vector<std::string>{"Zkoušení skončilo: správně 1 z 2 (50 %)."}));
  EXPECT_TRUE(hasKeyboard(f2->Button1)) << "the keyboard is on \"START\" for the repetition";
  press(Qt::Key_Space);
  EXPECT_TRUE(f2->Drill().Running());
  EXPECT_TRUE(hasKeyboard(f2->Edit1));
}
