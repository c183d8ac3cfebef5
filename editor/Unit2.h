// The new-dictionary window: a name, two language names and two word fields typed in;
// "Vytvořit" writes the dictionary file, adds the name to the catalogue, confirms and
// ends the editor. Empty one-line fields are marked red by a 50 ms timer. Opened with a
// word list's file, it shows the file's words to check before "Vytvořit".
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"

namespace editor {

class TForm2 : public vcl::TForm {
 public:
  TForm2();

  vcl::TGroupBox* GroupBox1;
  vcl::TEdit* Edit1;
  vcl::TGroupBox* GroupBox2;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TEdit* Edit2;
  vcl::TEdit* Edit3;
  vcl::TMemo* Memo1;
  vcl::TMemo* Memo2;
  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TListBox* ListBox1;
  vcl::TTimer* Timer1;

  void Timer1Timer();
  void Button1Click();
  void Button2Click();
  // Shows the window filled from the file; one that can't be read leaves it empty and
  // throws for the error box.
  void OpenWordList(const String& path);
};

extern TForm2* Form2;

}  // namespace editor
