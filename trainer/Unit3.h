// The window of the learner's progress in "Opakování" ("Pokrok"): how many pairs of the
// loaded dictionary are new, being learnt and known now, how many answers are due on
// each of the next 30 days, and the answers of each of the last 30 days with the share
// answered right. It shows what the memory says when it is shown and after each
// answer; closing it only hides it.
#pragma once

#include "platform/vcl/Charts.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "trainer/DictionaryMemory.h"

namespace trainer {

class TForm3 : public vcl::TForm {
 public:
  TForm3();

  vcl::TChart* Chart1;  // new, learning, known
  vcl::TChart* Chart2;  // due in the next 30 days
  vcl::TChart* Chart3;  // answers of the last 30 days
  vcl::TLabel* Label1;  // when no dictionary is loaded
  vcl::TButton* Button1;

  void Button1Click() { Close(); }
  // Null when no dictionary is loaded.
  void ShowProgress(const DictionaryMemory* memory);
};

extern TForm3* Form3;

// What the three charts show of a memory's progress.
vcl::ChartData PairsChart(const DictionaryMemory::Progress& progress);
vcl::ChartData DueChart(const DictionaryMemory::Progress& progress);
vcl::ChartData AnswersChart(const DictionaryMemory::Progress& progress, std::int32_t today);

}  // namespace trainer
