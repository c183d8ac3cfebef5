// The dictionary editing window: change the language names and the word lists of the
// dictionary named in Label3 and save them, or delete the dictionary (its file stays,
// empty, and its name leaves the catalogue). Both confirm and end the editor.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "store/Store.h"

namespace editor {

class TForm3 : public vcl::TForm {
 public:
  TForm3();

  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label3;
  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TGroupBox* GroupBox2;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TEdit* Edit2;
  vcl::TEdit* Edit3;
  vcl::TMemo* Memo1;
  vcl::TMemo* Memo2;
  vcl::TListBox* ListBox1;

  // Fills the window with the named dictionary, replacing whatever it showed.
  void Open(const String& name);
  void Button2Click();
  void Button1Click();

 private:
  void Fill(store::DictionaryText dictionary, store::DictionaryFileBytes file = {});
  // The file the word fields were filled from, as it was read, and the fills of the
  // fields then: saving writes their unchanged lines from it while they hold that fill.
  store::DictionaryFileBytes file_;
  unsigned long fills1_ = 0, fills2_ = 0;
};

extern TForm3* Form3;

}  // namespace editor
