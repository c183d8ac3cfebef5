// A fresh trainer run for each test: the program started as it starts itself, in a
// working folder holding a fixture "slovnik", with boxes recorded. The application
// object sets the form pointers back to null and takes the run's draw generator and
// decimal separator with it when it ends.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/RecordingSpeaker.h"
#include "tests/support/RecordingUrls.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Typing.h"
#include "trainer/Start.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

namespace trainertest {

using testsupport::Box;
using testsupport::Click;
using vcl::QtWidget;

// "a0".."a{n-1}" / "b0".."b{n-1}": every question tells its pair and direction.
inline store::Dictionary Pairs(int n) {
  store::Dictionary d{"A", {}, "B", {}};
  for (int i = 0; i < n; ++i) {
    d.Words1.push_back("a" + std::to_string(i));
    d.Words2.push_back("b" + std::to_string(i));
  }
  return d;
}

class TrainerRun : public ::testing::Test {
 protected:
  // Writes the catalogue and the dictionaries, then starts the program.
  void StartTrainer(const std::vector<std::pair<String, store::Dictionary>>& dictionaries, bool withCatalogue = true) {
    std::string catalogue;
    for (const auto& [name, d] : dictionaries) {
      store::WriteDictionary(name, d);
      catalogue += name + "\r\n";
    }
    if (withCatalogue) testsupport::WriteBytes(store::kCatalogueFile, catalogue);
    CreateForms();
    f1->Show();  // as Run() shows the main window
  }

  // The program's start, with the boxes recorded.
  void CreateForms() {
    app_.reset();
    app_ = std::make_unique<vcl::TApplication>();
    recording_ = &testsupport::RecordBoxes(*app_, boxes_);
    if (!realSpeech_) {
      auto speaker = std::make_unique<testsupport::RecordingSpeaker>();
      speaker_ = speaker.get();
      app_->SetSpeaker(std::move(speaker));
    }
    trainer::Start(*app_);
    f1 = trainer::Form1;
    f2 = trainer::Form2;
  }

  // The learner's answers go to a folder of the test's own, never to the user's.
  void SetUp() override { ::setenv("XDG_STATE_HOME", (dir_.Path() + "/state").c_str(), 1); }
  void TearDown() override {
    app_.reset();
    ::unsetenv("XDG_STATE_HOME");
  }

  void Type(const char* utf8) { testsupport::TypeText(f2->Edit1, utf8); }

  // "Nahrát slovník" then "Spustit" then "START".
  void LoadAndStart() {
    Click(f1->Button1);
    Click(f1->Button2);
    Click(f2->Button1);
  }

  std::vector<String> History() const { return f2->ListBox1->Items(); }

  testsupport::TempFolder dir_;
  std::vector<Box> boxes_;
  testsupport::RecordingBoxes* recording_ = nullptr;  // lives as long as app_
  // What the speaker button said; the system's speech instead where a test sets
  // realSpeech_ before starting the program.
  testsupport::RecordingSpeaker* speaker_ = nullptr;  // lives as long as app_
  bool realSpeech_ = false;
  std::unique_ptr<vcl::TApplication> app_;
  trainer::TForm1* f1 = nullptr;
  trainer::TForm2* f2 = nullptr;
};

}  // namespace trainertest
