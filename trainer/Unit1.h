// The trainer's main window: pick a dictionary from the catalogue, load it into the
// two word lists with the language names as their headings and the word count, clear
// it, and start the learning window, for learning, for an exam or for a repetition of
// what is due ("Opakování"), and open the window of the learner's progress. The loaded
// dictionary lives in this window; the learning drill reads its words and its word
// count from here at each draw, and the learner's memory of it.
#pragma once

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "store/Store.h"
#include "trainer/LearningDrill.h"

namespace trainer {

class TForm1 : public vcl::TForm, public DrillSource {
 public:
  TForm1();

  vcl::TGroupBox* GroupBox1;
  vcl::TComboBox* ComboBox1;
  vcl::TButton* Button1;
  vcl::TButton* Button3;
  vcl::TGroupBox* GroupBox2;
  vcl::TGroupBox* GroupBox3;
  vcl::TListBox* ListBox1;
  vcl::TGroupBox* GroupBox4;
  vcl::TListBox* ListBox2;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TGroupBox* GroupBox5;
  vcl::TRadioButton* RadioButton1;
  vcl::TRadioButton* RadioButton2;
  vcl::TRadioButton* RadioButton3;  // "Opakování"
  vcl::TButton* Button2;
  vcl::TLabel* Label3;
  vcl::TLabel* Label4;
  vcl::TImage* Image1;
  vcl::TLabel* Label5;    // what is due, while "Opakování" is chosen
  vcl::TButton* Button4;  // "Pokrok"

  void FormCreate();
  void Button1Click();
  void Button3Click();
  void Button2Click();
  void Label4Click();
  // A choice of activity shows or hides the line of what is due.
  void RadioButtonClick() { ShowMemoryLine(); }
  void Button4Click();
  // The line of what is due, new and known, as the memory says now; hidden unless
  // "Opakování" is chosen and a dictionary is loaded.
  void ShowMemoryLine();

  String WordCountText() const override { return Label2->Caption(); }
  std::string_view Word1(int index) const override { return ListBox1->Item(index); }
  std::string_view Word2(int index) const override { return ListBox2->Item(index); }
  int Words1Count() const override { return static_cast<int>(ListBox1->Count()); }
  int Words2Count() const override { return static_cast<int>(ListBox2->Count()); }
  String Language1() const override { return GroupBox3->Caption(); }
  String Language2() const override { return GroupBox4->Caption(); }
  DictionaryMemory* Memory() const override;

 private:
  void ShowDictionary(store::DictionaryLines dictionary);
  void SetLoaded(bool loaded);
  Activity ChosenActivity() const;
  void ChooseActivity(Activity activity);
  // Starts working out the memory of the loaded dictionary on a thread of its own,
  // unless it is there already or on its way; the line shows it when it is ready.
  void PrepareMemory();
  void MemoryReady(const std::shared_ptr<struct MemoryJob>& job);
  PairWords LoadedPairs() const;

  String loadedName_;  // the dictionary whose memory Memory() gives
  // The loaded lists as they were read (sharing the lists' text), for the memory's
  // thread, which must not touch the controls.
  rtl::TextLines words1_, words2_;
  mutable std::unique_ptr<DictionaryMemory> memory_;
  mutable std::shared_ptr<MemoryJob> job_;

 public:
  ~TForm1() override;
};

extern TForm1* Form1;

}  // namespace trainer
