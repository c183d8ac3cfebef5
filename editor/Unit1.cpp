/*
 * Builds the start window and routes its button to one of the other two. The radio buttons hold
 * the choice: Timer1 reads them to enable or disable the list of dictionaries, and Button1Click
 * reads them again to pick Form2 or Form3.
 */
#include "editor/Unit1.h"

#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/vcl/Application.h"
#include "product/About.h"
#include "store/Store.h"

namespace editor {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  using namespace vcl;
  SetCaption("Vokabo 3.0 - Editor slovníků");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = false});
  SetClientSize(363, 135);
  SetPosition(265, 164);

  GroupBox1 = new TGroupBox(this, 0, 0, 361, 97, "Slovník");
  ComboBox1 = new TComboBox(GroupBox1, 8, 40, 145, 21);
  Button1 = new TButton(GroupBox1, 8, 64, 345, 25, "Pokračovat");
  RadioButton1 = new TRadioButton(this, 8, 16, 145, 17, "Editovat existující slovník");
  RadioButton2 = new TRadioButton(this, 208, 16, 121, 17, "Vytvořit nový slovník");
  Label1 = new TLabel(this, 104, 104, product::kCredits);
  Label2 = new TLabel(this, 128, 120, product::kHomeAddress);
  Timer1 = new TTimer(this, 50, true);

  RadioButton1->SetChecked(true);
  Label2->SetFontColor(clBlue);
  Label2->SetCursor(crHandPoint);

  OnCreate = [this] { FormCreate(); };
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Button1->OnClick = [this] { Button1Click(); };
  Label2->OnClick = [this] { Label2Click(); };
}

void TForm1::FormCreate() {
  ComboBox1->Assign(store::ReadCatalogue());
  if (ComboBox1->Count() > 0) ComboBox1->SetItemIndex(0);
}

// The mode is polled, so the list can lag behind a click by about one tick.
void TForm1::Timer1Timer() {
  if (RadioButton1->Checked()) ComboBox1->SetEnabled(true);
  if (RadioButton2->Checked()) ComboBox1->SetEnabled(false);
}

void TForm1::Label2Click() { vcl::Application->ShowHelp(); }

void TForm1::Button1Click() {
  if (RadioButton2->Checked()) Form2->Show();
  if (!RadioButton1->Checked()) return;
  // Shown before it is filled: Open sets the focus, and if the dictionary can't be read it throws
  // with the window already up and its fields emptied.
  Form3->Show();
  Form3->Open(ComboBox1->SelectedText());
}

}  // namespace editor
