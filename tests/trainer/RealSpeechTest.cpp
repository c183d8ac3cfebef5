// The speaker button with a real engine, heard: speech-dispatcher with espeak-ng plays
// into PulseAudio's null sink, whose monitor is recorded. A press must bring sound, and
// speech-dispatcher's log must name the language and the word; a language without a
// voice, or no engine at all, greys the button with its reason and shows no box.
// Where the stack can't be started here the tests skip and say why.
#include <QLineEdit>

#include "tests/support/SoundStack.h"
#include "tests/trainer/TrainerFixture.h"

using namespace trainertest;

namespace {

// Louder than any hiss of a null sink, which records exact zeros.
constexpr int kHeard = 500;

class RealSpeech : public TrainerRun {
 protected:
  static void SetUpTestSuite() {
    stack_ = new testsupport::SoundStack();
    why_ = stack_->Start();
  }
  static void TearDownTestSuite() {
    delete stack_;
    stack_ = nullptr;
  }
  void SetUp() override {
    TrainerRun::SetUp();
    if (!why_.isEmpty()) GTEST_SKIP() << "no speech stack: " << why_.toStdString();
    realSpeech_ = true;
  }
  void Pump() { QCoreApplication::processEvents(); }
  bool Until(const std::function<bool()>& done) {
    return testsupport::SoundStack::Until(done, [this] { Pump(); });
  }
  bool Logged(const QByteArray& what) const { return stack_->Log().contains(what); }

  static testsupport::SoundStack* stack_;
  static QString why_;
};

testsupport::SoundStack* RealSpeech::stack_ = nullptr;
QString RealSpeech::why_;

}  // namespace

TEST_F(RealSpeech, APressIsHeardInTheQuestionsLanguageThenTheRightAnswerInTheOther) {
  StartTrainer({{"d", {"Francouzština", {"oiseau"}, "Čeština", {"pták"}}}});
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  const std::size_t before = stack_->Samples().size();
  QTest::keyClick(QtWidget<QLineEdit>(f2->Edit1), Qt::Key_F5);
  EXPECT_TRUE(Until([&] { return stack_->Loudest(before) > kHeard; })) << "no sound";
  EXPECT_TRUE(Until([&] { return Logged("oiseau"); })) << "the word is not in speech-dispatcher's log";
  EXPECT_TRUE(Logged("SET SELF LANGUAGE fr")) << stack_->Log().right(3000).toStdString();
  EXPECT_TRUE(Logged("SET SELF SYNTHESIS_VOICE French (France)"));

  Type("ptak");
  Click(f2->Button3);
  const std::size_t second = stack_->Samples().size();
  Click(f2->Button5);
  EXPECT_TRUE(Until([&] { return Logged("pták"); }));
  EXPECT_TRUE(Logged("SET SELF LANGUAGE cs"));
  EXPECT_TRUE(Until([&] { return stack_->Loudest(second) > kHeard; })) << "no sound";
  EXPECT_TRUE(f2->Button5->Enabled());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RealSpeech, ALanguageWithoutAVoiceGreysTheButton) {
  StartTrainer({{"d", {"Klingonština", {"Qapla'"}, "Čeština", {"úspěch"}}}});
  testsupport::ClickIndicator(f2->RadioButton1);
  LoadAndStart();
  EXPECT_TRUE(Until([&] { return !f2->Button5->Enabled(); }));
  EXPECT_EQ(f2->Button5->Hint(), "Pro jazyk „Klingonština“ není k dispozici hlas.");
  Click(f2->Button2);  // the right answer is Czech
  EXPECT_TRUE(Until([&] { return f2->Button5->Enabled(); }));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RealSpeech, NoEngineRunningGreysTheButtonWithoutABox) {
  // libspeechd asked for a socket nobody serves, and refused to start a server for it.
  const QByteArray saved = qgetenv("SPEECHD_ADDRESS");
  qputenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/speechd.sock");
  StartTrainer({{"d", {"Francouzština", {"oiseau"}, "Čeština", {"pták"}}}});
  LoadAndStart();
  const bool greyed = Until([&] { return !f2->Button5->Enabled(); });
  qputenv("SPEECHD_ADDRESS", saved);
  EXPECT_TRUE(greyed);
  EXPECT_EQ(f2->Button5->Hint().rfind("Pro jazyk „", 0), 0u) << f2->Button5->Hint();
  EXPECT_TRUE(boxes_.empty());
}
