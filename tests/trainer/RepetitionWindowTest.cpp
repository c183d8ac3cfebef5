// "Opakování" from the main window through the learning window and the progress
// window, driven as a user drives it, on a clock the test sets: the main window's
// line, a sitting from its first question to its end box, the next days, a log that
// can't be written, and the exam's progress and empty dictionary beside it.
#include <QApplication>
#include <QPixmap>

#include "platform/vcl/Charts.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/Clock.h"
#include "trainer/Unit3.h"

using namespace trainertest;

namespace {

// 2027-01-04 09:00 in Prague, and days after.
trainer::Moment Day(int n) { return {1799049600 + 86400LL * n, 3600}; }

class RepetitionWindow : public TrainerRun {
 protected:
  void SetUp() override {
    TrainerRun::SetUp();
    At(0);
  }
  void TearDown() override {
    TrainerRun::TearDown();
    trainer::SetClockForTests(nullptr);
  }
  void At(int day) {
    trainer::SetClockForTests([day] { return Day(day); });
  }
  // "Opakování", "Nahrát slovník", "Spustit", first to second only.
  void LoadAndChooseRepetition() {
    testsupport::ClickIndicator(f1->RadioButton3);
    Click(f1->Button1);
    Click(f1->Button2);
    testsupport::ClickIndicator(f2->RadioButton1);
  }
  static std::string AnswerOf(const String& question) { return (question[0] == 'a' ? "b" : "a") + question.substr(1); }
  // The memory is worked out on a thread of its own after a load: the line comes when
  // it is done, with the events that follow.
  void AwaitTheLine() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return f1->Label5->Visible(); }, 10000));
  }
  // Answers until the sitting ends: wrong where `wrong` says so (by question number).
  std::vector<String> Sit(const std::function<bool(int)>& wrong = [](int) { return false; }) {
    std::vector<String> asked;
    Click(f2->Button1);
    while (f2->Drill().Running() && asked.size() < 100) {
      asked.push_back(f2->Label1->Caption());
      Type(wrong(static_cast<int>(asked.size())) ? "?" : AnswerOf(asked.back()).c_str());
      Click(f2->Button3);
    }
    return asked;
  }
  std::string LogPath() const { return dir_.Path() + "/state/vokabo/d @ " + Escaped(dir_.Path()) + "%slovnik.log"; }
  static std::string Escaped(std::string path) {
    std::replace(path.begin(), path.end(), '/', '%');
    return path;
  }
};

TEST_F(RepetitionWindow, TheMainWindowSaysWhatIsDueWhileOpakovaniIsChosen) {
  StartTrainer({{"d", Pairs(25)}});
  EXPECT_EQ(f1->RadioButton3->Caption(), "Opakování");
  testsupport::ClickIndicator(f1->RadioButton3);
  ASSERT_TRUE(f1->RadioButton3->Checked());
  EXPECT_FALSE(f1->Label5->Visible()) << "nothing loaded";
  Click(f1->Button1);
  AwaitTheLine();
  EXPECT_EQ(f1->Label5->Caption(), "K opakování: 0 · nových dnes: 20 · umíte: 0 z 25");
  testsupport::ClickIndicator(f1->RadioButton1);
  EXPECT_FALSE(f1->Label5->Visible());
  testsupport::ClickIndicator(f1->RadioButton3);
  Click(f1->Button3);
  EXPECT_FALSE(f1->Label5->Visible()) << "cleared";
  EXPECT_FALSE(testsupport::Exists(dir_.Path() + "/state")) << "nothing answered, nothing written";
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RepetitionWindow, ASittingAsksTheNewPairsInOrderAgainAfterAMissAndEndsForTheDay) {
  StartTrainer({{"d", Pairs(25)}});
  LoadAndChooseRepetition();
  EXPECT_EQ(f2->Caption(), "Opakování slovíček");
  Click(f2->Button1);
  EXPECT_EQ(f2->Label1->Caption(), "a0");
  EXPECT_TRUE(f2->Label17->Visible());
  EXPECT_EQ(f2->Label17->Caption(), "1 z 20");
  Click(f2->Button4);  // Reset
  const std::vector<String> asked = Sit([](int n) { return n == 2; });
  std::vector<String> expected{"a0", "a1", "a2", "a3", "a4", "a1"};
  for (int p = 5; p < 20; ++p) expected.push_back("a" + std::to_string(p));
  EXPECT_EQ(asked, expected) << "a1, missed, again after three others";
  EXPECT_EQ(testsupport::Texts(boxes_),
            (std::vector<std::string>{"Pro dnešek hotovo: zopakováno 0, nových 20. Další opakování: zítra."}));
  EXPECT_FALSE(f2->Drill().Running());
  EXPECT_TRUE(f2->Button1->Enabled());
  EXPECT_FALSE(f2->Label17->Visible());
  EXPECT_EQ(f2->Label1->Caption(), "-----");
  EXPECT_EQ(f2->Label6->Caption(), "20");
  EXPECT_EQ(f2->Label7->Caption(), "1");
  EXPECT_EQ(f1->Label5->Caption(), "K opakování: 0 · nových dnes: 0 · umíte: 19 z 25")
      << "a1, missed today, is not known yet";

  // Every answer is in the learner's log, none in the dictionary folder.
  const std::string log = testsupport::ReadBytes(LogPath());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 21) << "the first line, then 21 answers";
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv seznam.slv");

  // START again today: nothing left, said at once.
  Click(f2->Button1);
  EXPECT_FALSE(f2->Drill().Running());
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_.back(), boxes_.front());
}

TEST_F(RepetitionWindow, TheNextDaysAskWhatIsDueFirstThenTheNextNewOnes) {
  StartTrainer({{"d", Pairs(25)}});
  LoadAndChooseRepetition();
  Sit([](int n) { return n == 1; });
  // Three days later: the program started again reads its memory from the log.
  At(3);
  StartTrainer({{"d", Pairs(25)}});
  testsupport::ClickIndicator(f1->RadioButton3);
  Click(f1->Button1);
  AwaitTheLine();
  EXPECT_EQ(f1->Label5->Caption(), "K opakování: 20 · nových dnes: 20 · umíte: 0 z 25")
      << "both directions: the 20 asked first to second are due; 30 are new, 20 of them today";
  Click(f1->Button2);
  testsupport::ClickIndicator(f2->RadioButton1);
  EXPECT_EQ(f1->Label5->Caption(), "K opakování: 20 · nových dnes: 5 · umíte: 0 z 25") << "first to second only";
  const std::vector<String> asked = Sit();
  ASSERT_EQ(asked.size(), 25u);
  EXPECT_EQ(std::set<String>(asked.begin(), asked.begin() + 20).size(), 20u);
  EXPECT_EQ(std::vector<String>(asked.begin() + 20, asked.end()),
            (std::vector<String>{"a20", "a21", "a22", "a23", "a24"}));
  EXPECT_EQ(boxes_.back().text.toStdString(), "Pro dnešek hotovo: zopakováno 20, nových 5. Další opakování: za 2 dny.");
}

TEST_F(RepetitionWindow, ALogThatCannotBeWrittenIsSaidOnceASittingAndTheDrillGoesOn) {
  testsupport::WriteBytes(dir_.Path() + "/state", "");  // a file where the folder would be
  StartTrainer({{"d", Pairs(6)}});
  LoadAndChooseRepetition();
  Click(f2->Button1);
  for (int i = 0; i < 3; ++i) {
    Type(AnswerOf(f2->Label1->Caption()).c_str());
    Click(f2->Button3);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Information);
  EXPECT_TRUE(boxes_[0].text.startsWith("Pokrok se neukládá: do souboru „")) << boxes_[0].text.toStdString();
  EXPECT_TRUE(f2->Drill().Running());
  EXPECT_EQ(f2->Label1->Caption(), "a3");
  EXPECT_EQ(f2->Label6->Caption(), "3");
  EXPECT_EQ(f1->Label5->Caption(), "K opakování: 0 · nových dnes: 3 · umíte: 3 z 6") << "remembered while it runs";
}

// The dictionary cleared and loaded again while a question waits: its answer is kept
// in the memory of the dictionary loaded again, and the sitting goes on from there.
TEST_F(RepetitionWindow, AnAnswerAfterTheDictionaryIsLoadedAgainIsKept) {
  StartTrainer({{"d", Pairs(6)}});
  LoadAndChooseRepetition();
  Click(f2->Button1);
  ASSERT_EQ(f2->Label1->Caption(), "a0");
  Click(f1->Button3);
  Click(f1->Button1);
  Type("b0");
  Click(f2->Button3);
  EXPECT_EQ(f2->Label6->Caption(), "1");
  EXPECT_EQ(f2->Label1->Caption(), "a1") << "a0 is answered: the new sitting goes on with a1";
  const std::string log = testsupport::ReadBytes(LogPath());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RepetitionWindow, AnEmptyDictionaryIsSaidSoAndTheLearningErrorStays) {
  StartTrainer({{"d", store::Dictionary{"A", {}, "B", {}}}});
  LoadAndChooseRepetition();
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), (std::vector<std::string>{"Slovník je prázdný."}));
  EXPECT_FALSE(f2->Drill().Running());
  testsupport::ClickIndicator(f1->RadioButton2);
  Click(f1->Button2);
  Click(f2->Button1);
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_.back().text.toStdString(), "Slovník je prázdný.");
  testsupport::ClickIndicator(f1->RadioButton1);
  Click(f1->Button2);
  Click(f2->Button1);
  EXPECT_EQ(boxes_.back(), (Box{vcl::BoxKind::Error, "Vokabo 3.0", "List index out of bounds (0)"}));
}

TEST_F(RepetitionWindow, AnExamShowsHowFarAlongItIs) {
  StartTrainer({{"d", Pairs(3)}});
  testsupport::ClickIndicator(f1->RadioButton2);
  Click(f1->Button1);
  Click(f1->Button2);
  EXPECT_FALSE(f2->Label17->Visible());
  Click(f2->Button1);
  EXPECT_EQ(f2->Label17->Caption(), "1 z 3");
  Click(f2->Button2);
  EXPECT_EQ(f2->Label17->Caption(), "2 z 3");
  Click(f2->Button2);
  Click(f2->Button2);
  EXPECT_FALSE(f2->Label17->Visible()) << "ended";
  // The repetition of the missed: of its own count.
  Click(f2->Button1);
  EXPECT_EQ(f2->Label17->Caption(), "1 z 3");
}

TEST_F(RepetitionWindow, ThePokrokWindowDrawsTheMemoryNow) {
  StartTrainer({{"d", Pairs(25)}});
  LoadAndChooseRepetition();
  Sit([](int n) { return n % 4 == 0; });
  Click(f1->Button4);
  trainer::TForm3* f3 = trainer::Form3;
  ASSERT_TRUE(f3->Visible());
  EXPECT_EQ(f3->Caption(), "Pokrok");
  const vcl::ChartData& pairs = f3->Chart1->Data();
  ASSERT_EQ(pairs.series.size(), 3u);
  EXPECT_EQ(pairs.series[0].name, "Nové: 5");
  EXPECT_EQ(pairs.series[1].name, "Učíte se: 1") << "a3, missed every time it came back";
  EXPECT_EQ(pairs.series[2].name, "Umíte: 19");
  const vcl::ChartData& due = f3->Chart2->Data();
  ASSERT_EQ(due.series[0].values.size(), 30u);
  EXPECT_EQ(due.note, "Celkem: 20");
  const vcl::ChartData& answers = f3->Chart3->Data();
  ASSERT_EQ(answers.series.size(), 2u);
  EXPECT_EQ(answers.series[0].values.back(), 20) << "today's right answers, last";
  EXPECT_EQ(answers.series[1].values.back(), 6);
  EXPECT_EQ(answers.note, "Odpovědí za 30 dní: 26, z toho správně 77 %");
  EXPECT_FALSE(f3->Label1->Visible());
  // Drawn: the known pairs' bar is in its colour.
  const QImage image = QtWidget(f3->Chart1)->grab().toImage();
  bool green = false;
  for (int y = 0; y < image.height() && !green; ++y)
    for (int x = 0; x < image.width() && !green; ++x) green = image.pixelColor(x, y) == QColor(60, 170, 90);
  EXPECT_TRUE(green);
  Click(f3->Button1);
  EXPECT_FALSE(f3->Visible());
  Click(f1->Button3);
  Click(f1->Button4);
  EXPECT_TRUE(f3->Label1->Visible()) << "nothing loaded";
}

}  // namespace
