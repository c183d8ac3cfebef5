// Makes the README's pictures of the windows: runs the programs' forms on the sample
// dictionaries in a scratch folder, drives them as a user would, and saves each
// window as a PNG. Usage: screenshots OUTPUT_FOLDER EXAMPLES_SLOVNIK_FOLDER
#include <QDir>
#include <cstdlib>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "editor/Start.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtWidget.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/RecordingSpeaker.h"
#include "tests/support/Typing.h"
#include "trainer/Clock.h"
#include "trainer/Start.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"
#include "trainer/Unit3.h"

namespace {

using testsupport::TypeText;

// No box opens; any that would have is reported, none should be.
void reportBoxes(const std::vector<testsupport::Box>& boxes) {
  for (const testsupport::Box& b : boxes) std::fprintf(stderr, "%s\n", testsupport::Describe(b).c_str());
}

void save(vcl::TForm* window, const QString& folder, const char* name) {
  QTest::qWait(150);  // let the timers refresh what they show
  const QString path = folder + "/" + name + ".png";
  if (!vcl::QtWidget(window)->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A speaker that has a voice for every language, so that the pictures show the speaker
// button as it is where voices are installed, whatever this machine has.
// The translation of a question, from the main window's lists.
String answerFor(const String& question) {
  const auto* f1 = trainer::Form1;
  for (qsizetype i = 0; i < f1->ListBox1->Count(); ++i) {
    if (f1->ListBox1->Item(i) == question) return String(f1->ListBox2->Item(i));
    if (f1->ListBox2->Item(i) == question) return String(f1->ListBox1->Item(i));
  }
  return String();
}

void speakEverything(vcl::TApplication& app) {
  auto speaker = std::make_unique<testsupport::RecordingSpeaker>();
  speaker->Known();
  speaker->everyLanguage = true;
  app.SetSpeaker(std::move(speaker));
}

// The trainer started as it starts itself, its boxes recorded, the sample dictionary
// "Angličtina - zvířata" chosen.
void startTrainer(vcl::TApplication& app, std::vector<testsupport::Box>& boxes) {
  testsupport::RecordBoxes(app, boxes);
  speakEverything(app);
  trainer::Start(app);
  trainer::Form1->Show();
  trainer::Form1->ComboBox1->SetItemIndex(1);
}

void trainerWindows(const QString& out) {
  std::vector<testsupport::Box> boxes;
  vcl::TApplication app;
  startTrainer(app, boxes);
  auto* f1 = trainer::Form1;
  auto* f2 = trainer::Form2;
  f1->Button1->Click();
  save(f1, out, "trainer-main");
  f1->Button2->Click();
  f2->Button1->Click();
  // Answer what is asked: right, then wrong, then skip.
  TypeText(f2->Edit1, QString::fromStdString(answerFor(f2->Label1->Caption())));
  f2->Button3->Click();
  TypeText(f2->Edit1, "kočka");
  f2->Button3->Click();
  f2->Button2->Click();
  TypeText(f2->Edit1, QString::fromStdString(answerFor(f2->Label1->Caption())));
  f2->Button3->Click();
  f2->Label11->SetCaption("9");
  save(f2, out, "trainer-learning");

  // An exam of the whole dictionary, every seventh word wrong and every eleventh
  // skipped, shown as it ends: the result box (recorded) and the repetition due.
  f1->RadioButton2->SetChecked(true);
  f1->Button2->Click();
  f2->Button1->Click();
  for (int n = 1; f2->Drill().Running() && n < 1000; ++n) {
    if (n % 11 == 0) {
      f2->Button2->Click();
      continue;
    }
    TypeText(f2->Edit1, n % 7 == 0 ? QString("?") : QString::fromStdString(answerFor(f2->Label1->Caption())));
    f2->Button3->Click();
  }
  f2->Label11->SetCaption("94");
  save(f2, out, "trainer-exam");
  if (!boxes.empty() && boxes.back().kind == vcl::BoxKind::Information) {
    std::printf("%s\n", testsupport::Describe(boxes.back()).c_str());
    boxes.pop_back();
  }
  reportBoxes(boxes);
}

// "Opakování" over a fortnight of a made-up learner on a clock of the tool's own: a
// sitting every day or two, every fifth answer wrong; shown on the thirteenth day in the
// middle of a sitting, with the main window's line and the progress window.
void repetitionWindows(const QString& out) {
  std::vector<testsupport::Box> boxes;
  ::setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
  int day = 0;
  trainer::SetClockForTests([&day] { return trainer::Moment{1799049600 + 86400LL * day, 3600}; });
  for (day = 0; day <= 13; day += day % 3 == 2 ? 2 : 1) {
    boxes.clear();
    vcl::TApplication app;
    startTrainer(app, boxes);
    auto* f1 = trainer::Form1;
    auto* f2 = trainer::Form2;
    f1->RadioButton3->SetChecked(true);
    f1->Button1->Click();
    f1->Button2->Click();
    f2->RadioButton1->SetChecked(true);
    f2->Button1->Click();
    const bool last = day == 13;
    for (int n = 1; f2->Drill().Running() && n < (last ? 9 : 1000); ++n) {
      TypeText(f2->Edit1, n % 5 == 0 ? QString("?") : QString::fromStdString(answerFor(f2->Label1->Caption())));
      f2->Button3->Click();
    }
    if (!last) continue;
    f2->Label11->SetCaption("41");
    save(f1, out, "trainer-repetition-main");
    save(f2, out, "trainer-repetition");
    f1->Button4->Click();
    save(trainer::Form3, out, "trainer-progress");
  }
  trainer::SetClockForTests(nullptr);
  ::unsetenv("XDG_STATE_HOME");
  std::vector<testsupport::Box> unexpected;
  for (const auto& b : boxes)
    if (b.text.indexOf("Pro dnešek hotovo") != 0) unexpected.push_back(b);
  reportBoxes(unexpected);
}

void editorWindows(const QString& out) {
  std::vector<testsupport::Box> boxes;
  vcl::TApplication app;
  testsupport::RecordBoxes(app, boxes);
  editor::Start(app);
  editor::Form1->Show();
  save(editor::Form1, out, "editor-start");
  editor::Form1->ComboBox1->SetItemIndex(2);
  editor::Form1->Button1->Click();
  save(editor::Form3, out, "editor-edit");
  editor::Form1->RadioButton2->SetChecked(true);
  editor::Form1->Button1->Click();
  TypeText(editor::Form2->Edit1, "Angličtina - barvy");
  TypeText(editor::Form2->Edit2, "Angličtina");
  save(editor::Form2, out, "editor-new");
  reportBoxes(boxes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER EXAMPLES_SLOVNIK_FOLDER\n");
    return 2;
  }
  vcl::EnsureQtApplication();
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "vokabo-screenshots";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::filesystem::copy(argv[2], work / "slovnik", std::filesystem::copy_options::recursive);
  std::filesystem::current_path(work);
  trainerWindows(out);
  repetitionWindows(out);
  editorWindows(out);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work);
  return 0;
}
