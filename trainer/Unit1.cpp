/*
 * Builds the main window and keeps the loaded dictionary in its controls, where the drill reads
 * it. A load passes the lines to ShowDictionary, which fills the headings, the two lists and the
 * count, and then SetLoaded switches the buttons; clearing undoes both. Button2 and Button3 act on
 * the learning window through Form2, so that window must exist before either is clicked.
 */
#include "trainer/Unit1.h"

#include "platform/rtl/Convert.h"
#include "platform/vcl/Application.h"
#include "product/About.h"
#include "trainer/Unit2.h"

namespace trainer {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  using namespace vcl;
  SetCaption("Vokabo 3.0");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = false});
  SetClientSize(384, 364);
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
  Button2 = new TButton(GroupBox5, 128, 16, 65, 57, "Spustit");
  Label3 = new TLabel(this, 216, 296, product::kCredits);
  Label4 = new TLabel(this, 216, 312, product::kHomeAddress);
  Image1 = new TImage(this, 328, 304, 49, 49);

  Label2->SetBold(true);
  Button3->SetEnabled(false);
  RadioButton1->SetChecked(true);
  Button2->SetEnabled(false);
  Label4->SetFontColor(clBlue);
  Label4->SetCursor(crHandPoint);
  Image1->SetPicture(product::DrawLogo(49));

  OnCreate = [this] { FormCreate(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Label4->OnClick = [this] { Label4Click(); };
}

void TForm1::FormCreate() {
  ComboBox1->Assign(store::ReadCatalogue());
  // With an empty catalogue there is no first entry to select, so the selection is left alone.
  if (ComboBox1->Count() > 0) ComboBox1->SetItemIndex(0);
}

void TForm1::Button1Click() {
  // The whole dictionary is read before anything is shown, so a load that fails leaves
  // the window as it was and the two lists always pair up by index.
  ShowDictionary(store::ReadDictionaryLines(ComboBox1->SelectedText()));
  // Has to precede the focus change, because Button2 is disabled until a dictionary is loaded.
  SetLoaded(true);
  Button2->SetFocus();  // the next step: "Spustit"
}

void TForm1::Button3Click() {
  GroupBox3->SetCaption("Jazyk 1");
  GroupBox4->SetCaption("Jazyk 2");
  ListBox1->Clear();
  ListBox2->Clear();
  Label2->SetCaption("0");
  SetLoaded(false);
  Form2->Drill().DropRepetition();  // its pairs were this dictionary's
  ComboBox1->SetFocus();
}

void TForm1::Button2Click() {
  // "Učení" or "Zkoušení": a window switched from one to the other starts afresh.
  Form2->SetExam(RadioButton2->Checked());
  Form2->Show();
  // Follows SetExam because a change of mode resets the drill, and whether the drill is running
  // decides where the keyboard goes.
  Form2->FocusNextStep();
  // The headings are copied at each click, so the directions name the dictionary loaded at that
  // moment: headings "A" and "B" give "A -->> B" here and "B -->> A" below.
  Form2->RadioButton1->SetCaption(GroupBox3->Caption() + " -->> " + GroupBox4->Caption());
  Form2->RadioButton2->SetCaption(GroupBox4->Caption() + " -->> " + GroupBox3->Caption());
}

void TForm1::Label4Click() { vcl::Application->ShowHelp(); }

void TForm1::ShowDictionary(store::DictionaryLines d) {
  // Counts the words of both lists, so 40 pairs show as 80. The sum is taken before the lists are
  // moved out of d, after which their sizes can no longer be relied on.
  const long long words = static_cast<long long>(d.Words1.size() + d.Words2.size());
  GroupBox3->SetCaption(d.Language1);
  GroupBox4->SetCaption(d.Language2);
  ListBox1->AssignLines(std::move(d.Words1));
  ListBox2->AssignLines(std::move(d.Words2));
  Label2->SetCaption(rtl::IntToStr(words));
}

// Button1 is the opposite of the other two, so a loaded dictionary has to be cleared before the
// next load. The constructor sets the same state as SetLoaded(false).
void TForm1::SetLoaded(bool loaded) {
  Button1->SetEnabled(!loaded);
  Button3->SetEnabled(loaded);
  Button2->SetEnabled(loaded);
}

}  // namespace trainer
