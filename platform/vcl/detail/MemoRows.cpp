#include "platform/vcl/detail/MemoRows.h"

#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <vector>

#include "platform/rtl/QtText.h"

namespace vcl {

// What a space in the smallest style takes, rounded up: the spaces before it are to
// leave it room.
constexpr double kTinyRoom = 1.0;

QTextOption QtFieldTextOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

bool RowStyles(std::string_view line, const QFont& font, double width, std::string& styles) {
  styles.clear();
  const QString text = rtl::ToQString(line);
  QTextLayout layout(text, font);
  layout.setTextOption(QtFieldTextOption());
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) row.setLineWidth(width);
  layout.endLayout();

  // The byte each UTF-16 unit starts at (a surrogate pair's second unit: the pair's).
  std::vector<size_t> byteOf(static_cast<size_t>(text.size()) + 1, line.size());
  for (size_t b = 0, u = 0; b < line.size() && u < byteOf.size();) {
    const auto lead = static_cast<unsigned char>(line[b]);
    const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    byteOf[u++] = b;
    if (bytes == 4 && u < byteOf.size()) byteOf[u++] = b;
    b += bytes;
  }

  bool needed = layout.lineCount() > 1;
  styles.assign(line.size(), kRowEven);
  const QFontMetricsF metrics(font);
  for (int k = 0; k < layout.lineCount(); ++k) {
    const QTextLine row = layout.lineAt(k);
    const int from = row.textStart(), to = from + row.textLength();
    const char style = k % 2 ? kRowOdd : kRowEven;
    std::fill(styles.begin() + static_cast<std::ptrdiff_t>(byteOf[static_cast<size_t>(from)]),
              styles.begin() + static_cast<std::ptrdiff_t>(byteOf[static_cast<size_t>(to)]), style);
    // The spaces at the row's end hang past its edge from the first that reaches it:
    // the widget would break before the word they follow. Where they all fit but the
    // next row's first letter would not after them, the last of them takes no room
    // either: the widget breaks only before a letter that fits, or where a style ends.
    int hanging = to;
    while (hanging > from && text.at(hanging - 1).isSpace()) --hanging;
    int tiny = to;
    for (int i = hanging; i < to && tiny == to; ++i)
      if (row.cursorToX(i + 1) >= width - kTinyRoom) tiny = i;
    if (tiny == to && hanging < to && k + 1 < layout.lineCount()) {
      const double after = row.cursorToX(hanging) + metrics.horizontalAdvance(text.mid(hanging, to - hanging)) +
                           metrics.horizontalAdvance(text.at(to));
      if (after >= width) tiny = to - 1;
    }
    if (tiny < to) {
      std::fill(styles.begin() + static_cast<std::ptrdiff_t>(byteOf[static_cast<size_t>(tiny)]),
                styles.begin() + static_cast<std::ptrdiff_t>(byteOf[static_cast<size_t>(to)]), kRowHanging);
      needed = true;
    }
  }
  if (!needed) styles.clear();
  return needed;
}

}  // namespace vcl
