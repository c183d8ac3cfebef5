// A bar chart drawn by the layer itself: one bar for each place on the horizontal
// axis, each bar a stack of the series' values, a title above, a legend of the series
// and the largest value at the top of the vertical axis. It follows the window's
// palette (its text and axis in the palette's text colour, so a dark palette reads
// too) and the screen's scale; a screen reader reads the title and, as the chart's
// description, every value.
#pragma once

#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

struct ChartSeries {
  String name;
  TColor color;
  std::vector<int> values;  // one for each bar
};

struct ChartData {
  String title;
  std::vector<String> labels;  // under each bar; empty ones are not written
  std::vector<ChartSeries> series;
  // A line under the chart, for a total or a share.
  String note;
};

class TChart : public TControl {
 public:
  TChart(TWinControl* parent, int left, int top, int width, int height);
  void SetData(ChartData data);
  const ChartData& Data() const { return data_; }

 private:
  ChartData data_;
};

// The colours of the learner's progress, readable on a light and a dark palette.
constexpr TColor clChartNew = RGB(120, 144, 196);
constexpr TColor clChartLearning = RGB(230, 160, 40);
constexpr TColor clChartKnown = RGB(60, 170, 90);
constexpr TColor clChartWrong = RGB(220, 70, 60);

}  // namespace vcl
