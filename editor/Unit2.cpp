/*
 * Collects a new dictionary and hands it to the store. Text arrives by typing or through
 * OpenWordList, which clears, shows and then fills the window. Button1Click tests the three
 * one-line fields, has DictionaryOfFields check and gather the text, and lets CreateDictionaryText
 * decide whether the name may be used. Only a created dictionary closes Form1; the early returns
 * leave the window and its text as they are.
 */
#include "editor/Unit2.h"

#include "editor/Unit1.h"
#include "editor/DictionaryFields.h"
#include "editor/WordFields.h"
#include "editor/WordListFile.h"
#include "platform/vcl/Application.h"
#include "store/Store.h"

namespace editor {

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  using namespace vcl;
  SetCaption("Vytvoření nového slovníku");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = false});
  SetClientSize(327, 306);
  SetPosition(298, 158);

  GroupBox1 = new TGroupBox(this, 8, 8, 233, 57, "Název slovníku");
  Edit1 = new TEdit(GroupBox1, 8, 24, 217, 21);
  GroupBox2 = new TGroupBox(this, 8, 72, 313, 233, "Obsah slovníku");
  Label1 = new TLabel(GroupBox2, 8, 24, "První jazyk: ");
  Label2 = new TLabel(GroupBox2, 160, 24, "Druhý jazyk: ");
  Edit2 = new TEdit(GroupBox2, 8, 40, 145, 21);
  Edit3 = new TEdit(GroupBox2, 160, 40, 145, 21);
  Memo1 = new TMemo(GroupBox2, 8, 64, 145, 161);
  Memo2 = new TMemo(GroupBox2, 160, 64, 145, 161);
  Button1 = new TButton(this, 248, 24, 73, 41, "Vytvořit");
  Button2 = new TButton(this, 248, 8, 73, 17, "Reset");
  ListBox1 = new TListBox(this, 8, 312, 233, 41);
  Timer1 = new TTimer(this, 50, true);

  Label1->SetFocusControl(Edit2);
  Label2->SetFocusControl(Edit3);
  SetAccessibleName(Memo1, "Slova prvního jazyka");
  SetAccessibleName(Memo2, "Slova druhého jazyka");
  // Called once by hand so that the empty fields are red from the start, not from the first tick.
  Timer1Timer();

  Timer1->OnTimer = [this] { Timer1Timer(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void TForm2::Timer1Timer() {
  for (vcl::TEdit* edit : {Edit1, Edit2, Edit3}) edit->SetColor(edit->Text().empty() ? vcl::clRed : vcl::clWhite);
}

void TForm2::Button1Click() {
  using vcl::Application;
  const String name = Edit1->Text();
  // All three fields are tested before the return, so a user who left several empty gets a message
  // for each, in order.
  const bool noName = name.empty();
  const bool noFirst = Edit2->Text().empty();
  const bool noSecond = Edit3->Text().empty();
  if (noName) Application->ShowInformation("Není vyplněn název slovkíku!");
  if (noFirst) Application->ShowInformation("Není vyplněn název prvního jazyku!");
  if (noSecond) Application->ShowInformation("Není vyplněn název druhého jazyku!");
  if (noName || noFirst || noSecond) return;

  // Throws on text that can't be stored, before CreateDictionaryText is called, so a refused text
  // creates nothing.
  const store::DictionaryText dictionary = DictionaryOfFields(&name, *Edit2, *Memo1, *Edit3, *Memo2);
  switch (store::CreateDictionaryText(name, dictionary)) {
    case store::Creation::NameReserved:
      Application->ShowInformation("Název „seznam“ je vyhrazen pro seznam slovníků.");
      return;
    case store::Creation::NameListed: Application->ShowInformation("Slovník s tímto názvem již existuje!"); return;
    case store::Creation::Created: break;
  }
  Application->ShowInformation("Slovník úspěšně vytvořen!");
  Form1->Close();
}

void TForm2::Button2Click() {
  for (vcl::TEdit* edit : {Edit1, Edit2, Edit3}) edit->Clear();
  Memo1->Clear();
  Memo2->Clear();
}

void TForm2::OpenWordList(const String& path) {
  // Clearing comes before the read, and the fields are set only after it, so a file that throws
  // leaves no earlier text behind.
  Button2Click();
  Show();
  Edit1->SetFocus();
  const NewDictionary d = ReadWordListFile(path);
  Edit1->SetText(d.name);
  Edit2->SetText(d.dictionary.Language1);
  Edit3->SetText(d.dictionary.Language2);
  // Words become lines: "a" and "b" fill the field as "a" CR LF "b" CR LF.
  Memo1->SetText(WordFieldText(d.dictionary.Words1));
  Memo2->SetText(WordFieldText(d.dictionary.Words2));
}

}  // namespace editor
