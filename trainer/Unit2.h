// The learning window: the controls through which the learning drill is driven and
// shown, its statistics refresh (every 100 ms, from creation on) and its seconds clock
// (every second while a drill runs). Closing it only hides it; the drill goes on. The
// same window holds an exam, captioned "Zkoušení slovíček", and a repetition,
// "Opakování slovíček".
#pragma once

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "trainer/LearningDrill.h"
#include "trainer/Pronunciation.h"

namespace trainer {

class TForm2 : public vcl::TForm, public DrillView {
 public:
  // The drill reads its words from source; by default the main window.
  explicit TForm2(const DrillSource* source = nullptr);

  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label1;
  vcl::TEdit* Edit1;
  vcl::TButton* Button2;
  vcl::TButton* Button3;
  vcl::TGroupBox* GroupBox2;
  vcl::TRadioButton* RadioButton1;
  vcl::TRadioButton* RadioButton2;
  vcl::TRadioButton* RadioButton3;
  vcl::TButton* Button1;
  vcl::TGroupBox* GroupBox3;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  vcl::TLabel* Label6;
  vcl::TLabel* Label7;
  vcl::TLabel* Label8;
  vcl::TShape* Shape1;
  vcl::TLabel* Label9;
  vcl::TShape* Shape2;
  vcl::TLabel* Label10;
  vcl::TLabel* Label11;
  vcl::TLabel* Label12;
  vcl::TLabel* Label15;
  vcl::TButton* Button4;
  vcl::TGroupBox* GroupBox4;
  vcl::TLabel* Label13;
  vcl::TListBox* ListBox1;
  vcl::TLabel* Label16;  // "Zbývá zopakovat: %d", beside the question while idle
  vcl::TLabel* Label17;  // "3 z 20", how far an exam or a repetition is, while it runs
  // Reads the question or the right answer aloud; F5 too.
  vcl::TSpeakerButton* Button5;
  vcl::TTimer* Timer1;
  vcl::TTimer* Timer2;

  // Each of these puts the keyboard back in the answer field, ready for the next word
  // (the buttons themselves still need a click: no key is bound).
  void Button1Click() {
    Edit1->SetFocus();
    drill_->Start();
  }
  // The answer that ends an exam leaves the keyboard on "START" for the repetition.
  void Button3Click() {
    Edit1->SetFocus();
    drill_->Check(Edit1->Text());
    FocusNextStep();
  }
  void Button2Click() {
    Edit1->SetFocus();
    drill_->Skip();
    FocusNextStep();
  }
  void Button5Click() { speech_->Speak(); }
  void Button4Click() {
    drill_->Reset();
    Button1->SetFocus();  // "Reset" has just disabled itself; "START" is the next step
  }
  // The keyboard on the next step as the window is shown: "START" before a drill runs,
  // the answer field while one does.
  void FocusNextStep() {
    if (drill_->Running())
      Edit1->SetFocus();
    else
      Button1->SetFocus();
  }
  // Learning, an exam or a repetition, as chosen in the main window; a change resets
  // the drill.
  void SetActivity(Activity activity);
  void SetExam(bool exam) { SetActivity(exam ? Activity::Exam : Activity::Learning); }
  // A new choice of direction changes what the main window says is due.
  void RadioButtonClick();
  void Timer1Timer() { drill_->Refresh(); }
  void Timer2Timer() { drill_->TickSecond(); }

  LearningDrill& Drill() { return *drill_; }

  // DrillView
  String CounterText(Counter counter) const override;
  void SetCounterText(Counter counter, const String& text) override;
  String QuestionText() const override { return Label1->Caption(); }
  void SetQuestionText(const String& text) override {
    Label1->SetCaption(text);
    if (speech_) speech_->Update();
  }
  void SetRating(const String& text, Verdict verdict) override;
  void InsertHistory(const String& line) override {
    speech_->Rated();  // the history names the pair just rated
    ListBox1->InsertTop(line);
  }
  void ClearHistory() override {
    ListBox1->Clear();
    speech_->Forget();
  }
  void ClearAnswer() override { Edit1->Clear(); }
  void SetRunning(bool running) override;
  DrillMode Mode() const override;
  void ShowRepetitionDue(int pairs) override;
  void ShowResult(const String& message) override;
  void ShowProgress(int at, int of) override;
  void MemoryChanged() override;

 private:
  vcl::TLabel* CounterLabel(Counter counter) const;
  std::unique_ptr<LearningDrill> drill_;
  std::unique_ptr<Pronunciation> speech_;
  // While an exam's repetition is due "Reset" stays enabled, to drop it.
  bool repetitionDue_ = false;
};

extern TForm2* Form2;

}  // namespace trainer
