/*
 * Turns one snapshot of the learner's progress into three charts: the state of the pairs, what
 * falls due, and the answers given. ShowProgress takes the snapshot, three free functions shape it
 * into chart data without touching the window, and the charts receive the results. With no memory
 * the same path runs on zeros.
 */
#include "trainer/Unit3.h"

#include "platform/rtl/Convert.h"

namespace trainer {

TForm3* Form3 = nullptr;

TForm3::TForm3() {
  using namespace vcl;
  SetCaption("Pokrok");
  SetBorder(BorderStyle::Single, {.minimize = true, .maximize = false});
  SetClientSize(576, 432);
  SetPosition(400, 120);

  Chart1 = new TChart(this, 8, 8, 272, 192);
  Chart2 = new TChart(this, 296, 8, 272, 192);
  Chart3 = new TChart(this, 8, 212, 560, 180);
  Label1 = new TLabel(this, 8, 404, "Není nahrán žádný slovník.");
  Button1 = new TButton(this, 488, 400, 81, 25, "Zavřít");

  Label1->SetVisible(false);
  Button1->OnClick = [this] { Button1Click(); };
}

// Each state is a series of its own with a value in just one of the three slots, which gives each
// its own colour and name. Five new pairs, for example, become {5, 0, 0}.
vcl::ChartData PairsChart(const DictionaryMemory::Progress& p) {
  return {"Dvojice slov nyní",
          {"nové", "učíte se", "umíte"},
          {{"Nové: " + rtl::IntToStr(p.newPairs), vcl::clChartNew, {p.newPairs, 0, 0}},
           {"Učíte se: " + rtl::IntToStr(p.learningPairs), vcl::clChartLearning, {0, p.learningPairs, 0}},
           {"Umíte: " + rtl::IntToStr(p.knownPairs), vcl::clChartKnown, {0, 0, p.knownPairs}}},
          ""};
}

vcl::ChartData DueChart(const DictionaryMemory::Progress& p) {
  std::vector<String> labels(p.duePerDay.size());
  // One label a week; the others stay empty. For 30 days these are "dnes", "+7", "+14", "+21" and
  // "+28".
  for (std::size_t i = 0; i < labels.size(); i += 7)
    labels[i] = i == 0 ? "dnes" : "+" + rtl::IntToStr(static_cast<long long>(i));
  int total = 0;
  for (int n : p.duePerDay) total += n;
  return {"K opakování v příštích 30 dnech",
          std::move(labels),
          {{"Odpovědi", vcl::clChartLearning, p.duePerDay}},
          "Celkem: " + rtl::IntToStr(total)};
}

// Index 0 is the oldest day and the last index is today. The loop runs over answersPerDay, so
// rightPerDay must be at least as long.
vcl::ChartData AnswersChart(const DictionaryMemory::Progress& p, std::int32_t today) {
  const std::size_t days = p.answersPerDay.size();
  std::vector<String> labels(days);
  std::vector<int> wrong(days);
  int all = 0, right = 0;
  for (std::size_t i = 0; i < days; ++i) {
    wrong[i] = p.answersPerDay[i] - p.rightPerDay[i];
    all += p.answersPerDay[i];
    right += p.rightPerDay[i];
    const std::size_t back = days - 1 - i;
    // Labels are counted back from today, so the last day has one: of 30 days, indexes 1, 8, 15,
    // 22 and 29.
    if (back % 7 == 0) {
      const Date d = DateOfDay(today - static_cast<std::int32_t>(back));
      labels[i] = rtl::IntToStr(d.day) + ". " + rtl::IntToStr(d.month) + ".";
    }
  }
  String note = "Odpovědí za 30 dní: " + rtl::IntToStr(all);
  // A whole percentage rounded half up in integers: 2 right of 3 gives 403 / 6 = 67. The test
  // above zero avoids dividing by zero.
  if (all > 0) note += ", z toho správně " + rtl::IntToStr((200LL * right + all) / (2LL * all)) + " %";
  return {
      "Odpovědi za posledních 30 dní",
      std::move(labels),
      {{"Správně", vcl::clChartKnown, p.rightPerDay}, {"Chybně nebo přeskočeno", vcl::clChartWrong, std::move(wrong)}},
      note};
}

void TForm3::ShowProgress(const DictionaryMemory* memory) {
  Label1->SetVisible(memory == nullptr);
  const DictionaryMemory::Progress p = memory ? memory->CurrentProgress() : DictionaryMemory::Progress{};
  DictionaryMemory::Progress shown = p;
  if (!memory) {
    // Thirty zeros keep the day axes and their labels in place when there is no dictionary.
    shown.duePerDay.assign(30, 0);
    shown.answersPerDay.assign(30, 0);
    shown.rightPerDay.assign(30, 0);
  }
  Chart1->SetData(PairsChart(shown));
  Chart2->SetData(DueChart(shown));
  // The dates count back from the memory's own day when there is one, so they follow its data, not
  // the clock.
  Chart3->SetData(AnswersChart(shown, memory ? memory->Today() : Now().Day()));
}

}  // namespace trainer
