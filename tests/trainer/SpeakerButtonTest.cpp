// The learning window's speaker button against a recording speaker: what a press and
// F5 say in each step of a drill, an exam and a repetition, in which list's language, the greyed
// button where a language has no voice, that nothing asks for a voice before a
// question is shown, and that no control of the window moved for it.
#include <QLineEdit>
#include <QPushButton>

#include "tests/trainer/TrainerFixture.h"

using namespace trainertest;
using testsupport::Said;

namespace {

class SpeakerButton : public TrainerRun {
 protected:
  // "oiseau" / "pták": a dictionary of one pair, so that every draw asks it.
  void StartWithBird(const char* language1 = "Francouzština") {
    StartTrainer({{"d", {language1, {"oiseau"}, "Čeština", {"pták"}}}});
    speaker_->voices = {{"Francouzština", true}, {"Čeština", true}};
  }
  void Press() { Click(f2->Button5); }
  void PressF5() { QTest::keyClick(QtWidget<QLineEdit>(f2->Edit1), Qt::Key_F5); }
  std::vector<Said> Spoken() const { return speaker_->said; }
};

}  // namespace

TEST_F(SpeakerButton, SaysTheQuestionWaitingThenTheRatedPairsRightAnswerOnce) {
  StartWithBird();
  EXPECT_FALSE(f2->Button5->Enabled()) << "before START there is nothing to say";
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  speaker_->Known();
  ASSERT_TRUE(f2->Button5->Enabled());
  EXPECT_EQ(f2->Button5->Hint(), "Přečíst nahlas (F5)");
  const Said bird{"oiseau", "Francouzština"}, right{"pták", "Čeština"};
  struct Row {
    const char* name;
    std::function<void()> act;
    std::vector<Said> said;  // everything said so far
  } rows[] = {
      // clang-format off
      {"a press says the question",            [&] { Press(); },                             {bird}},
      {"F5 in the answer field does too",      [&] { PressF5(); },                           {bird, bird}},
      {"a wrong answer: nothing said unasked", [&] { Type("ptak"); Click(f2->Button3); },    {bird, bird}},
      {"then the right answer",                [&] { Press(); },                             {bird, bird, right}},
      {"then the question waiting",            [&] { PressF5(); },                           {bird, bird, right, bird}},
      {"a skip: its right answer",             [&] { Click(f2->Button2); PressF5(); },       {bird, bird, right, bird, right}},
      {"a right answer: the answer too",       [&] { Type("pták"); Click(f2->Button3); Press(); },
                                                                                             {bird, bird, right, bird, right, right}},
      // clang-format on
  };
  for (const Row& r : rows) {
    r.act();
    EXPECT_EQ(Spoken(), r.said) << r.name;
  }
  EXPECT_EQ(f2->Edit1->Text(), "") << "F5 types nothing into the answer field";

  Click(f2->Button4);  // Reset: nothing asked, nothing rated
  EXPECT_FALSE(f2->Button5->Enabled());
  PressF5();
  EXPECT_EQ(Spoken().size(), 6u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SpeakerButton, SpeaksInTheLanguageOfTheListTheWordComesFrom) {
  StartWithBird();
  testsupport::ClickIndicator(f2->RadioButton2);  // from the second list to the first
  LoadAndStart();
  speaker_->Known();
  Press();
  Click(f2->Button2);
  Press();
  EXPECT_EQ(Spoken(), (std::vector<Said>{{"pták", "Čeština"}, {"oiseau", "Francouzština"}}));
}

TEST_F(SpeakerButton, AfterAnExamsLastAnswerEveryPressSaysItsRightAnswer) {
  StartWithBird();
  Click(f1->RadioButton2);  // "Zkoušení"
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  speaker_->Known();
  Type("x");
  Click(f2->Button3);  // the only pair: the exam ends
  ASSERT_TRUE(f2->Button1->Enabled());
  Press();
  Press();
  EXPECT_EQ(Spoken(), (std::vector<Said>{{"pták", "Čeština"}, {"pták", "Čeština"}}));
}

TEST_F(SpeakerButton, InARepetitionTooTheQuestionThenTheRightAnswer) {
  StartWithBird();
  Click(f1->RadioButton3);  // "Opakování"
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  speaker_->Known();
  ASSERT_EQ(f2->Label1->Caption(), "oiseau");
  Press();
  Click(f2->Button2);
  Press();
  EXPECT_EQ(Spoken(), (std::vector<Said>{{"oiseau", "Francouzština"}, {"pták", "Čeština"}}));
}

TEST_F(SpeakerButton, NoVoiceForTheLanguageGreysTheButtonWithTheReason) {
  StartWithBird("Klingonština");
  testsupport::ClickIndicator(f2->RadioButton1);
  Click(f1->Button1);
  Click(f1->Button2);
  EXPECT_TRUE(speaker_->asked.empty()) << "no voice is looked for before a question is shown";
  Click(f2->Button1);
  EXPECT_EQ(speaker_->asked.back(), "Klingonština");
  EXPECT_TRUE(f2->Button5->Enabled()) << "while the engine looks, a press is kept for it";
  speaker_->Known();
  EXPECT_FALSE(f2->Button5->Enabled());
  EXPECT_EQ(f2->Button5->Hint(), "Pro jazyk „Klingonština“ není k dispozici hlas.");
  PressF5();
  EXPECT_TRUE(Spoken().empty());
  // The right answer is Czech, which has a voice.
  Click(f2->Button2);
  EXPECT_TRUE(f2->Button5->Enabled());
  Press();
  EXPECT_EQ(Spoken(), (std::vector<Said>{{"pták", "Čeština"}}));
  EXPECT_FALSE(f2->Button5->Enabled()) << "the question waiting is Klingon again";
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SpeakerButton, StandsClearOfEveryControlOfTheTranslationBox) {
  StartTrainer({{"d", Pairs(2)}});
  QWidget* button = QtWidget(f2->Button5);
  EXPECT_EQ(button->parentWidget(), QtWidget(f2->GroupBox1));
  EXPECT_TRUE(QtWidget(f2->GroupBox1)->rect().contains(button->geometry()));
  struct Row {
    vcl::TControl* control;
    QRect place;
  } rows[] = {
      {f2->Edit1, {8, 48, 329, 21}},
      {f2->Button2, {8, 72, 89, 17}},
      {f2->Button3, {104, 72, 233, 17}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(QtWidget(r.control)->geometry(), r.place);
    EXPECT_FALSE(QtWidget(r.control)->geometry().intersects(button->geometry()));
  }
  // The question's row: the label "_____", "Zbývá zopakovat: 9999" and an exam's
  // "1000 z 1000" end before it.
  f2->Label16->SetCaption("Zbývá zopakovat: 9999");
  f2->Label17->SetCaption("1000 z 1000");
  for (vcl::TLabel* label : {f2->Label1, f2->Label16, f2->Label17})
    EXPECT_LT(QtWidget(label)->geometry().right(), button->geometry().left()) << label->Caption();
}
