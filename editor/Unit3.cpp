#include "editor/Unit3.h"

#include "editor/Unit1.h"
#include "editor/DictionaryFields.h"
#include "platform/vcl/Application.h"
#include "store/Store.h"

namespace editor {

TForm3* Form3 = nullptr;

TForm3::TForm3() {
  using namespace vcl;
  SetCaption("Vokabo 3.0 - Editace slovníku");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = true});
  SetClientSize(358, 434);
  SetPosition(273, 139);

  GroupBox1 = new TGroupBox(this, 8, 8, 225, 49, "Název slovníku");
  Label3 = new TLabel(GroupBox1, 8, 24, "Label3");
  Button1 = new TButton(this, 240, 8, 113, 17, "Odstranit slovník");
  Button2 = new TButton(this, 240, 32, 113, 25, "Uložit úpravy");
  GroupBox2 = new TGroupBox(this, 8, 64, 345, 369, "Obsah slovníku");
  Label1 = new TLabel(GroupBox2, 8, 24, "První jazyk:");
  Label2 = new TLabel(GroupBox2, 176, 24, "Druhý jazyk:");
  Edit2 = new TEdit(GroupBox2, 8, 40, 89, 21);
  Edit3 = new TEdit(GroupBox2, 176, 40, 89, 21);
  Memo1 = new TMemo(GroupBox2, 8, 64, 161, 297);
  Memo2 = new TMemo(GroupBox2, 176, 64, 161, 297);
  ListBox1 = new TListBox(this, 8, 440, 257, 33);

  Label3->SetBold(true);
  Label1->SetFocusControl(Edit2);
  Label2->SetFocusControl(Edit3);
  SetAccessibleName(Memo1, "Slova prvního jazyka");
  SetAccessibleName(Memo2, "Slova druhého jazyka");

  Button2->OnClick = [this] { Button2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

void TForm3::Open(const String& name) {
  Label3->SetCaption(name);
  // The keyboard starts in the first field, not on "Odstranit slovník", which deletes
  // at a press of the space bar and asks nothing.
  Edit2->SetFocus();
  store::DictionaryText d;
  store::DictionaryFileBytes file;
  file_ = {};  // the last file's bytes go before the next one's come in
  try {
    d = store::ReadDictionaryText(name, file);
  } catch (...) {
    // Nothing of a dictionary shown before may stay under this name, where saving
    // would write it.
    Fill({});
    throw;
  }
  Fill(std::move(d), std::move(file));
}

void TForm3::Fill(store::DictionaryText d, store::DictionaryFileBytes file) {
  Edit2->SetText(d.Language1);
  Memo1->SetText(std::move(d.Words1));
  Edit3->SetText(d.Language2);
  Memo2->SetText(std::move(d.Words2));
  file_ = std::move(file);
  fills1_ = Memo1->Fills();
  fills2_ = Memo2->Fills();
}

void TForm3::Button2Click() {
  if (Edit2->Text().empty() || Edit3->Text().empty()) return;
  const bool filledFromFile = Memo1->Fills() == fills1_ && Memo2->Fills() == fills2_;
  store::WriteDictionaryEdit(Label3->Caption(), EditsOfFields(*Edit2, *Memo1, *Edit3, *Memo2, filledFromFile),
                             filledFromFile ? &file_ : nullptr);
  vcl::Application->ShowInformation("Slovník úspěšně upraven!");
  Form1->Close();
}

void TForm3::Button1Click() {
  store::DeleteDictionary(Label3->Caption());
  vcl::Application->ShowInformation("Slovník smazán!");
  Form1->Close();
}

}  // namespace editor
