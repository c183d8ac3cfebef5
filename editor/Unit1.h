// The editor's start window: edit an existing dictionary or create a new one.
// "Pokračovat" opens the new-dictionary window, or the editing window filled with the
// chosen dictionary. Closing this window ends the editor; the other windows close it
// when they have created, saved or deleted a dictionary.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"

namespace editor {

class TForm1 : public vcl::TForm {
 public:
  TForm1();

  vcl::TGroupBox* GroupBox1;
  vcl::TComboBox* ComboBox1;
  vcl::TButton* Button1;
  vcl::TRadioButton* RadioButton1;
  vcl::TRadioButton* RadioButton2;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TTimer* Timer1;

  void FormCreate();
  void Timer1Timer();
  void Button1Click();
  void Label2Click();
};

extern TForm1* Form1;

}  // namespace editor
