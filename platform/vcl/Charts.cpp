/*
 * Draws a stacked bar chart with a painter and puts the same data into words for screen readers.
 * TChart keeps the data and its widget holds a reference to it, so SetData replaces the contents
 * in place, renews the accessible texts and asks for a repaint. Painting works out the layout
 * afresh from the font, the widget's size and the data.
 */
#include "platform/vcl/Charts.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/rtl/Convert.h"
#include "platform/rtl/QtText.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/detail/Palette.h"

namespace vcl {

namespace {

class ChartWidget : public QWidget {
 public:
  ChartWidget(QWidget* parent, const ChartData& data) : QWidget(parent), data_(data) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Refers to TChart's own member, which must outlive any painting; each paint reads its current
  // contents.
  const ChartData& data_;
};

// A series too short to reach this bar counts as zero, and so does a negative value, as in the
// drawing loop: 4, -2 and a missing value give 4.
int StackHeight(const ChartData& d, std::size_t bar) {
  int sum = 0;
  for (const ChartSeries& s : d.series) sum += bar < s.values.size() ? std::max(0, s.values[bar]) : 0;
  return sum;
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPalette& pal = palette();
  const QColor text = pal.color(QPalette::WindowText);
  const QFontMetrics fm(font());
  const int line = fm.height();

  // The title, bold, and the legend under it.
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(text);
  p.drawText(QRect(0, 0, width(), line), Qt::AlignLeft | Qt::AlignVCenter, rtl::ToQString(data_.title));
  p.setFont(font());
  int x = 0;
  const int box = std::max(6, line - 5);
  for (const ChartSeries& s : data_.series) {
    const QString name = rtl::ToQString(s.name);
    p.fillRect(QRect(x, line + (line - box) / 2, box, box), ToQColor(s.color, pal));
    x += box + 3;
    p.drawText(QRect(x, line, fm.horizontalAdvance(name) + 1, line), Qt::AlignLeft | Qt::AlignVCenter, name);
    x += fm.horizontalAdvance(name) + 10;
  }

  // The plot: the largest stack reaches its top, written at the vertical axis.
  std::size_t bars = data_.labels.size();
  // Labels and series may differ in length and the longest decides: two labels with a series of
  // five values make five slots.
  for (const ChartSeries& s : data_.series) bars = std::max(bars, s.values.size());
  int top = 0;
  for (std::size_t b = 0; b < bars; ++b) top = std::max(top, StackHeight(data_, b));
  const QString topText = rtl::ToQString(rtl::IntToStr(top));
  const int axisX = fm.horizontalAdvance(topText) + 4;
  // The half line makes room for the top number, centred on the axis end: with a line of 16 the
  // plot starts at 40 and the number spans 32 to 48.
  const int plotTop = 2 * line + line / 2;
  const int noteHeight = data_.note.empty() ? 0 : line;
  const bool labelled =
      std::any_of(data_.labels.begin(), data_.labels.end(), [](const String& l) { return !l.empty(); });
  const int plotBottom = height() - 1 - noteHeight - (labelled ? line : 0);
  const int plotWidth = width() - axisX - 1;
  if (plotBottom <= plotTop || plotWidth <= 0) return;

  p.drawText(QRect(0, plotTop - line / 2, axisX - 3, line), Qt::AlignRight | Qt::AlignVCenter, topText);
  p.drawText(QRect(0, plotBottom - line / 2, axisX - 3, line), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  p.setPen(text);
  p.drawLine(axisX, plotTop, axisX, plotBottom);
  p.drawLine(axisX, plotBottom, axisX + plotWidth, plotBottom);

  // Keeps the division below from a zero; the empty axes are already drawn.
  if (bars == 0) return;
  const double slot = static_cast<double>(plotWidth) / static_cast<double>(bars);
  const int gap = slot >= 6 ? std::max(1, static_cast<int>(slot / 5)) : 0;
  for (std::size_t b = 0; b < bars; ++b) {
    // Both edges come from the slot's number, not from the previous bar, so rounding does not add
    // up. With axisX 30, slot 20 and gap 4, bar 1 gets left 53 and right 69, and bar 2 starts at
    // 73.
    const int left = axisX + 1 + static_cast<int>(slot * static_cast<double>(b)) + gap / 2;
    const int right = axisX + 1 + static_cast<int>(slot * static_cast<double>(b + 1)) - (gap - gap / 2);
    double base = 0;
    for (const ChartSeries& s : data_.series) {
      const int v = b < s.values.size() ? std::max(0, s.values[b]) : 0;
      if (v == 0 || top == 0) continue;
      const double scale = static_cast<double>(plotBottom - plotTop) / top;
      // Both edges round running totals, so a segment starts where the one below it ended: over
      // 100 pixels with top 3, the values 1 and 2 reach 33 and 100.
      const int y1 = plotBottom - static_cast<int>((base + v) * scale + 0.5);
      const int y0 = plotBottom - static_cast<int>(base * scale + 0.5);
      p.fillRect(QRect(QPoint(left, y1), QPoint(std::max(left, right - 1), y0 - 1)), ToQColor(s.color, pal));
      base += v;
    }
    if (b < data_.labels.size() && !data_.labels[b].empty()) {
      const QString label = rtl::ToQString(data_.labels[b]);
      const int w = fm.horizontalAdvance(label);
      const int centre = (left + right) / 2;
      p.drawText(QRect(std::clamp(centre - w / 2, 0, width() - w), plotBottom + 1, w + 1, line), Qt::AlignCenter,
                 label);
    }
  }
  if (noteHeight)
    p.drawText(QRect(0, height() - line, width(), line), Qt::AlignLeft | Qt::AlignVCenter, rtl::ToQString(data_.note));
}

// Every value in words, for a screen reader: "Nové: 10, Učí se: 3, …".
QString Description(const ChartData& d) {
  QStringList parts;
  for (std::size_t b = 0; b < std::max(d.labels.size(), d.series.empty() ? 0 : d.series[0].values.size()); ++b) {
    QStringList values;
    for (const ChartSeries& s : d.series)
      if (b < s.values.size()) values << rtl::ToQString(s.name) + QStringLiteral(": ") + QString::number(s.values[b]);
    const QString label = b < d.labels.size() ? rtl::ToQString(d.labels[b]) : QString();
    parts << (label.isEmpty() ? values.join(QStringLiteral(", "))
                              : label + QStringLiteral(" – ") + values.join(QStringLiteral(", ")));
  }
  if (!d.note.empty()) parts << rtl::ToQString(d.note);
  return parts.join(QStringLiteral("; "));
}

}  // namespace

// The base is built before data_, so the widget's constructor may bind the reference but must not
// read through it.
TChart::TChart(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new ChartWidget(QtAccess::Parent(parent), data_)) {
  QtAccess::Widget(*this).setGeometry(left, top, width, height);
}

void TChart::SetData(ChartData data) {
  data_ = std::move(data);
  QWidget& w = QtAccess::Widget(*this);
  w.setAccessibleName(rtl::ToQString(data_.title));
  w.setAccessibleDescription(Description(data_));
  w.update();
}

}  // namespace vcl
