#include "trainer/Unit1.h"

#include <condition_variable>
#include <mutex>

#include "platform/rtl/Convert.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Background.h"
#include "product/About.h"
#include "trainer/Unit2.h"
#include "trainer/Unit3.h"

namespace trainer {

TForm1* Form1 = nullptr;

// The memory of a dictionary being worked out on a thread of its own.
struct MemoryJob {
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  std::unique_ptr<DictionaryMemory> result;

  std::unique_ptr<DictionaryMemory> Take() {
    std::unique_lock lock(mutex);
    ready.wait(lock, [this] { return done; });
    return std::move(result);
  }
};

TForm1::TForm1() {
  using namespace vcl;
  SetCaption("Vokabo 3.0");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = false});
  SetClientSize(384, 392);
  SetPosition(358, 146);

  GroupBox1 = new TGroupBox(this, 0, 0, 377, 49, "Používaný slovník");
  ComboBox1 = new TComboBox(GroupBox1, 8, 16, 177, 21);
  Button1 = new TButton(GroupBox1, 192, 16, 121, 25, "Nahrát slovník");
  Button3 = new TButton(GroupBox1, 312, 16, 57, 25, "Vyčistit");
  GroupBox2 = new TGroupBox(this, 0, 56, 377, 217, "Obsah slovníku");
  GroupBox3 = new TGroupBox(GroupBox2, 8, 16, 177, 177, "Jazyk 1");
  ListBox1 = new TListBox(GroupBox3, 8, 16, 161, 153);
  GroupBox4 = new TGroupBox(GroupBox2, 192, 16, 177, 177, "Jazyk 2");
  ListBox2 = new TListBox(GroupBox4, 8, 16, 161, 153);
  Label1 = new TLabel(GroupBox2, 8, 200, "Celkový počet slov ve slovníku:");
  Label2 = new TLabel(GroupBox2, 168, 200, "0");
  GroupBox5 = new TGroupBox(this, 0, 280, 209, 81, "Činnost");
  RadioButton1 = new TRadioButton(GroupBox5, 16, 24, 81, 17, "Učení");
  RadioButton2 = new TRadioButton(GroupBox5, 16, 40, 73, 17, "Zkoušení");
  RadioButton3 = new TRadioButton(GroupBox5, 16, 56, 89, 17, "Opakování");
  Button2 = new TButton(GroupBox5, 128, 16, 65, 57, "Spustit");
  Label3 = new TLabel(this, 216, 296, product::kCredits);
  Label4 = new TLabel(this, 216, 312, product::kHomeAddress);
  Image1 = new TImage(this, 328, 304, 49, 49);
  // A strip under the window's first design: the repetition's line and its progress.
  Label5 = new TLabel(this, 8, 370, "");
  Button4 = new TButton(this, 296, 364, 81, 25, "Pokrok");

  Label2->SetBold(true);
  Button3->SetEnabled(false);
  RadioButton1->SetChecked(true);
  Button2->SetEnabled(false);
  Label4->SetFontColor(clBlue);
  Label4->SetCursor(crHandPoint);
  Image1->SetPicture(product::DrawLogo(49));
  Label5->SetVisible(false);

  OnCreate = [this] { FormCreate(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Label4->OnClick = [this] { Label4Click(); };
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->OnClick = [this] { RadioButtonClick(); };
  Button4->OnClick = [this] { Button4Click(); };
}

void TForm1::FormCreate() {
  ComboBox1->Assign(store::ReadCatalogue());
  // With an empty catalogue there is no first entry to select, so the selection is left alone.
  if (ComboBox1->Count() > 0) ComboBox1->SetItemIndex(0);
}

void TForm1::Button1Click() {
  // The whole dictionary is read before anything is shown, so a load that fails leaves
  // the window as it was and the two lists always pair up by index.
  const String name = ComboBox1->SelectedText();
  ShowDictionary(store::ReadDictionaryLines(name));
  loadedName_ = name;
  SetLoaded(true);
  Button2->SetFocus();  // the next step: "Spustit"
}

void TForm1::Button3Click() {
  GroupBox3->SetCaption("Jazyk 1");
  GroupBox4->SetCaption("Jazyk 2");
  ListBox1->Clear();
  ListBox2->Clear();
  Label2->SetCaption("0");
  words1_ = {};
  words2_ = {};
  SetLoaded(false);
  Form2->Drill().DropRepetition();  // its pairs were this dictionary's
  ComboBox1->SetFocus();
}

Activity TForm1::ChosenActivity() const {
  if (RadioButton2->Checked()) return Activity::Exam;
  if (RadioButton3->Checked()) return Activity::Repetition;
  return Activity::Learning;
}

void TForm1::ChooseActivity(Activity activity) {
  (activity == Activity::Exam         ? RadioButton2
   : activity == Activity::Repetition ? RadioButton3
                                      : RadioButton1)
      ->SetChecked(true);
}

void TForm1::Button2Click() {
  // A window switched to another activity starts afresh; an exam or a sitting under
  // way is thrown away only when the user says so.
  LearningDrill& drill = Form2->Drill();
  if (ChosenActivity() != drill.CurrentActivity() && drill.UnderWay() &&
      !vcl::Application->Ask("Zkoušení ještě neskončilo. Opravdu začít znovu?")) {
    ChooseActivity(drill.CurrentActivity());
    return;
  }
  Form2->SetActivity(ChosenActivity());
  Form2->Show();
  Form2->FocusNextStep();
  Form2->RadioButton1->SetCaption(GroupBox3->Caption() + " -->> " + GroupBox4->Caption());
  Form2->RadioButton2->SetCaption(GroupBox4->Caption() + " -->> " + GroupBox3->Caption());
}

void TForm1::Label4Click() { vcl::Application->ShowHelp(); }

void TForm1::Button4Click() {
  Form3->Show();
  Form3->ShowProgress(Memory());
}

TForm1::~TForm1() {
  if (job_) job_->Take();  // no thread outlives the window whose lists it reads
}

PairWords TForm1::LoadedPairs() const {
  // Copies of the lists share their text: the thread reads what the lists hold.
  return {static_cast<int>(std::min(words1_.size(), words2_.size())), [w1 = words1_, w2 = words2_](int i) {
            return std::pair{w1[static_cast<size_t>(i)], w2[static_cast<size_t>(i)]};
          }};
}

DictionaryMemory* TForm1::Memory() const {
  if (!memory_ && job_) {
    memory_ = job_->Take();  // waits for the thread, if it is still at work
    job_.reset();
  }
  if (!memory_ && Button3->Enabled())
    memory_ = std::make_unique<DictionaryMemory>(LoadedPairs(), AnswerLog::ForDictionary(loadedName_), Now().Day());
  return memory_.get();
}

void TForm1::PrepareMemory() {
  if (memory_ || job_ || !Button3->Enabled()) return;
  auto job = std::make_shared<MemoryJob>();
  job_ = job;
  vcl::RunInBackground(
      [job, pairs = LoadedPairs(), log = AnswerLog::ForDictionary(loadedName_), today = Now().Day()]() mutable {
        auto memory = std::make_unique<DictionaryMemory>(std::move(pairs), std::move(log), today);
        std::lock_guard lock(job->mutex);
        job->result = std::move(memory);
        job->done = true;
        job->ready.notify_all();
      },
      [weak = std::weak_ptr<MemoryJob>(job)] {
        const std::shared_ptr<MemoryJob> done = weak.lock();
        if (done && Form1) Form1->MemoryReady(done);
      });
}

void TForm1::MemoryReady(const std::shared_ptr<MemoryJob>& job) {
  if (job != job_) return;  // a dictionary loaded or cleared since
  ShowMemoryLine();
}

void TForm1::ShowMemoryLine() {
  const bool loaded = Button3->Enabled();
  const bool lineWanted = RadioButton3->Checked() && loaded;
  const bool progressShown = Form3 && Form3->Visible();
  if (lineWanted || (progressShown && loaded)) PrepareMemory();
  // While the memory is still being worked out, the line and the progress window wait
  // for it: MemoryReady comes back here.
  bool ready = memory_ != nullptr;
  if (!ready && job_) {
    std::lock_guard lock(job_->mutex);
    ready = job_->done;
  }
  DictionaryMemory* memory = loaded && ready ? Memory() : nullptr;
  if (memory) memory->FollowClock();  // a window left open over midnight
  Label5->SetVisible(lineWanted && memory);
  if (lineWanted && memory) Label5->SetCaption(MemoryLine(*memory, DirectionsOf(Form2->Mode())));
  if (progressShown && (memory || !loaded)) Form3->ShowProgress(memory);
}

void TForm1::ShowDictionary(store::DictionaryLines d) {
  const long long words = static_cast<long long>(d.Words1.size() + d.Words2.size());
  GroupBox3->SetCaption(d.Language1);
  GroupBox4->SetCaption(d.Language2);
  words1_ = d.Words1;
  words2_ = d.Words2;
  ListBox1->AssignLines(std::move(d.Words1));
  ListBox2->AssignLines(std::move(d.Words2));
  Label2->SetCaption(rtl::IntToStr(words));
}

void TForm1::SetLoaded(bool loaded) {
  Button1->SetEnabled(!loaded);
  Button3->SetEnabled(loaded);
  Button2->SetEnabled(loaded);
  // Made again from the log when next asked for; a sitting planned from the old one
  // is planned again at its next draw.
  Form2->Drill().ForgetMemory();
  job_.reset();  // a thread still at work finishes on its own copies, unheeded
  memory_.reset();
  ShowMemoryLine();
}

}  // namespace trainer
