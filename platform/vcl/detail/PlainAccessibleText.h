// A piece of text seen through Qt's accessible text interface and nothing else: no
// caret, no selection, no geometry. Qt's word, sentence and line boundary rules
// (textBeforeOffset, textAtOffset, textAfterOffset) then run on that text alone, which
// lets a word field answer a screen reader from the few lines around an offset.
#pragma once

#include <QAccessibleInterface>
#include <QRect>
#include <QString>

namespace vcl {

class PlainAccessibleText : public QAccessibleTextInterface {
 public:
  // The text must outlive this object.
  explicit PlainAccessibleText(const QString& text) : text_(text) {}
  QString text(int start, int end) const override { return text_.mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(text_.size()); }
  // Not asked by the boundary rules.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  const QString& text_;
};

}  // namespace vcl
