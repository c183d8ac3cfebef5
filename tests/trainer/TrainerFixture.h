// A fresh trainer run for each test: its forms created the way the program creates
// them, in a working folder holding a fixture "slovnik", with boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Application.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Typing.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

namespace trainertest {

using testsupport::Box;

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
  // Writes the catalogue and the dictionaries, then starts the program's forms.
  void StartTrainer(const std::vector<std::pair<AnsiString, store::Dictionary>>& dictionaries,
                    bool withCatalogue = true) {
    std::string catalogue;
    for (const auto& [name, d] : dictionaries) {
      store::WriteDictionary(name, d);
      catalogue += name + "\r\n";
    }
    if (withCatalogue) testsupport::WriteBytes(store::kCatalogueFile, catalogue);
    CreateForms();
    f1->Show();
  }

  // The program's start: its forms, created as its main() creates them.
  void CreateForms() {
    rtl::SetRandSeed(0);  // the generator as a new run of the program has it
    app_ = std::make_unique<vcl::TApplication>();
    app_->SetBoxPresenter(std::make_unique<testsupport::RecordingBoxes>(boxes_));
    app_->SetTitle("Vokabo 3.0");
    app_->CreateForm(trainer::Form1);
    app_->CreateForm(trainer::Form2);
    f1 = trainer::Form1;
    f2 = trainer::Form2;
  }

  void TearDown() override {
    app_.reset();
    trainer::Form1 = nullptr;
    trainer::Form2 = nullptr;
    rtl::SetDecimalSeparator(savedSeparator_);
  }

  static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Type(const char* utf8) { testsupport::TypeText(f2->Edit1, QString::fromUtf8(utf8)); }

  // "Nahrát slovník" then "Spustit" then "START".
  void LoadAndStart() {
    Click(f1->Button1);
    Click(f1->Button2);
    Click(f2->Button1);
  }

  std::vector<AnsiString> History() const { return f2->ListBox1->Items(); }

  testsupport::TempFolder dir_;
  std::vector<Box> boxes_;
  std::unique_ptr<vcl::TApplication> app_;
  trainer::TForm1* f1 = nullptr;
  trainer::TForm2* f2 = nullptr;
  char savedSeparator_ = rtl::DecimalSeparator();
};

}  // namespace trainertest
