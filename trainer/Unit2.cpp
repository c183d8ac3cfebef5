/*
 * Builds the learning window and implements the view through which the drill shows itself. Clicks
 * and timer ticks go to the drill, which answers through the DrillView overrides by writing
 * captions and enabling buttons. The counters have no storage here besides their label captions,
 * so reading one returns the text last written. Whether a drill runs and whether a repetition is
 * due together decide which buttons can be pressed. Changes of direction or of the memory are
 * passed on to the main window, which reads Mode() back when it needs the direction.
 */
#include "trainer/Unit2.h"

#include "platform/rtl/Convert.h"
#include "platform/vcl/Application.h"
#include "trainer/Unit1.h"

namespace trainer {

TForm2* Form2 = nullptr;

namespace {

// Right in green, wrong in red, skipped in grey; black before any answer.
vcl::TColor verdictColor(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right: return vcl::clGreen;
    case Verdict::Wrong: return vcl::clRed;
    case Verdict::Skipped: return vcl::clGray;
    case Verdict::None: break;
  }
  return vcl::clBlack;
}

}  // namespace

TForm2::TForm2(const DrillSource* source) {
  using namespace vcl;
  SetCaption("Učení slovíček");
  SetBorder(BorderStyle::Sizeable, {.minimize = true, .maximize = true});
  SetOuterSize(573, 285);
  SetPosition(242, 254);

  GroupBox1 = new TGroupBox(this, 216, 0, 345, 97, "Překlad");
  Label1 = new TLabel(GroupBox1, 8, 24, "_____");
  Edit1 = new TEdit(GroupBox1, 8, 48, 329, 21);
  Button2 = new TButton(GroupBox1, 8, 72, 89, 17, "Přeskočit");
  Button3 = new TButton(GroupBox1, 104, 72, 233, 17, "Zkontrolovat");
  GroupBox2 = new TGroupBox(this, 216, 104, 169, 73, "Nastavení");
  RadioButton1 = new TRadioButton(GroupBox2, 8, 16, 153, 17, "Pouze z 1 do 2");
  RadioButton2 = new TRadioButton(GroupBox2, 8, 32, 153, 17, "Pouze z 2 do 1");
  RadioButton3 = new TRadioButton(GroupBox2, 8, 48, 105, 17, "Náhodný výběr");
  Button1 = new TButton(this, 216, 184, 113, 65, "START");
  GroupBox3 = new TGroupBox(this, 392, 104, 169, 145, "Statistika");
  Label2 = new TLabel(GroupBox3, 8, 24, "Správně:");
  Label3 = new TLabel(GroupBox3, 8, 40, "Špatně:");
  Label4 = new TLabel(GroupBox3, 8, 56, "Přeskočeno:");
  Label5 = new TLabel(GroupBox3, 8, 80, "Celkem:");
  Label6 = new TLabel(GroupBox3, 80, 24, "0");
  Label7 = new TLabel(GroupBox3, 80, 40, "0");
  Label8 = new TLabel(GroupBox3, 80, 56, "0");
  Shape1 = new TShape(GroupBox3, 8, 72, 105, 1);
  Label9 = new TLabel(GroupBox3, 80, 80, "0");
  Shape2 = new TShape(GroupBox3, 8, 96, 105, 1);
  Label10 = new TLabel(GroupBox3, 8, 104, "Doba zkoušení:");
  Label11 = new TLabel(GroupBox3, 96, 104, "0");
  Label12 = new TLabel(GroupBox3, 8, 120, "Průměr slov za sekundu:");
  Label15 = new TLabel(GroupBox3, 128, 120, "0");
  Button4 = new TButton(this, 336, 184, 49, 65, "Reset");
  GroupBox4 = new TGroupBox(this, 0, 0, 209, 249, "Historie");
  Label13 = new TLabel(GroupBox4, 8, 16, "Hodnocení");
  ListBox1 = new TListBox(GroupBox4, 8, 32, 193, 209);
  // In the question's row, right of the "-----" an ended exam leaves there.
  Label16 = new TLabel(GroupBox1, 200, 24, "");
  // At the question row's right end, while an exam or a repetition runs; "1000 z 1000"
  // ends clear of the speaker button.
  Label17 = new TLabel(GroupBox1, 248, 24, "");
  // At the right end of the question's row, clear of the answer field: no control moves.
  Button5 = new TSpeakerButton(GroupBox1, 315, 21, 22, 22);
  Timer1 = new TTimer(this, 100, true);
  // Starts disabled, unlike Timer1: SetRunning switches it on and off with the drill, so seconds
  // are counted only while one runs.
  Timer2 = new TTimer(this, 1000, false);

  Label1->SetBold(true);
  Button2->SetEnabled(false);
  Button3->SetEnabled(false);
  // No handler is attached yet, so checking this cannot reach RadioButtonClick and send the main
  // window to read the mode of a half-built Form2.
  RadioButton3->SetChecked(true);
  Button1->SetBold(true);
  Button1->SetFontHeight(16);
  Label9->SetBold(true);
  Button4->SetFontColor(clRed);
  Button4->SetEnabled(false);
  Label13->SetBold(true);
  Label16->SetVisible(false);
  Label17->SetVisible(false);
  Label6->SetLabelledBy(Label2);
  Label7->SetLabelledBy(Label3);
  Label8->SetLabelledBy(Label4);
  Label9->SetLabelledBy(Label5);
  Label11->SetLabelledBy(Label10);
  Label15->SetLabelledBy(Label12);

  drill_ = std::make_unique<LearningDrill>(source ? *source : *Form1, *this);
  // Built after the drill because it keeps a reference to it, and declared after it in the class
  // so that it is destroyed first. It also keeps references to the source and to Button5, so a
  // source passed in must outlive this window. Until this line has run speech_ is null, which is
  // why SetQuestionText tests it.
  speech_ = std::make_unique<Pronunciation>(*Button5, *drill_, source ? *source : *Form1, Application->Speech());
  Button5->SetKey(Pronunciation::kKey);

  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer2->OnTimer = [this] { Timer2Timer(); };
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->OnClick = [this] { RadioButtonClick(); };
}

// Reading and writing a counter both come through here, so they cannot end up on different labels.
vcl::TLabel* TForm2::CounterLabel(Counter counter) const {
  switch (counter) {
    case Counter::Correct: return Label6;
    case Counter::Wrong: return Label7;
    case Counter::Skipped: return Label8;
    case Counter::Total: return Label9;
    case Counter::Seconds: return Label11;
    case Counter::WordsPerSecond: return Label15;
  }
  return Label6;
}

String TForm2::CounterText(Counter counter) const { return CounterLabel(counter)->Caption(); }

void TForm2::SetCounterText(Counter counter, const String& text) { CounterLabel(counter)->SetCaption(text); }

void TForm2::SetRating(const String& text, Verdict verdict) {
  Label13->SetCaption(text);
  Label13->SetFontColor(verdictColor(verdict));
}

// "START" is the opposite of the two answer buttons, and the enabled state of Button3 doubles as
// the running flag that ShowRepetitionDue reads. It has to be set here on each change, or "Reset"
// would be worked out from a stale state.
void TForm2::SetRunning(bool running) {
  Button1->SetEnabled(!running);
  // The same rule as in ShowRepetitionDue, so the two calls can come in either order. With no
  // drill running and a repetition due, "START" and "Reset" are both enabled.
  Button4->SetEnabled(running || repetitionDue_);
  Button2->SetEnabled(running);
  Button3->SetEnabled(running);
  Timer2->SetEnabled(running);
  speech_->Update();
}

void TForm2::SetActivity(Activity activity) {
  // The main window calls this at each "Spustit". Without the early return, pressing it again for
  // the same activity would reset a drill that is under way.
  if (activity == drill_->CurrentActivity()) return;
  SetCaption(activity == Activity::Exam         ? "Zkoušení slovíček"
             : activity == Activity::Repetition ? "Opakování slovíček"
                                                : "Učení slovíček");
  drill_->SetActivity(activity);
}

void TForm2::RadioButtonClick() {
  // Form1 can be null when the window was given a source of its own. The main window's line counts
  // what is due for the directions Mode() gives, so it is worked out again.
  if (Form1) Form1->ShowMemoryLine();
}

void TForm2::ShowProgress(int at, int of) {
  // With 3 and 20 the label reads "3 z 20". With a total of 0 the label is hidden and its old text
  // stays in it, unseen.
  if (of > 0) Label17->SetCaption(rtl::IntToStr(at) + " z " + rtl::IntToStr(of));
  Label17->SetVisible(of > 0);
}

void TForm2::MemoryChanged() {
  // Besides the main window's line, this refreshes the progress window when that is visible.
  if (Form1) Form1->ShowMemoryLine();
}

// With 4 pairs the label reads "Zbývá zopakovat: 4" and "Reset" is enabled; with 0 the label is
// hidden and "Reset" is enabled only if a drill runs. The flag is kept so that a later
// SetRunning(false) does not disable "Reset" while pairs are still due.
void TForm2::ShowRepetitionDue(int pairs) {
  if (pairs > 0) Label16->SetCaption("Zbývá zopakovat: " + rtl::IntToStr(pairs));
  Label16->SetVisible(pairs > 0);
  repetitionDue_ = pairs > 0;
  Button4->SetEnabled(repetitionDue_ || Button3->Enabled());  // "Zkontrolovat" is enabled while running
}

void TForm2::ShowResult(const String& message) { vcl::Application->ShowInformation(message); }

DrillMode TForm2::Mode() const {
  if (RadioButton1->Checked()) return DrillMode::FirstToSecond;
  if (RadioButton2->Checked()) return DrillMode::SecondToFirst;
  // Also the answer when none of the three buttons is checked.
  return DrillMode::Random;
}

}  // namespace trainer
