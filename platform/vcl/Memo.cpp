#include "platform/vcl/Memo.h"

#include <algorithm>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/detail/MemoText.h"
#include "platform/vcl/detail/MemoWidget.h"
#include "platform/vcl/QtWidget.h"

namespace vcl {

TMemo::TMemo(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new MemoWidget(QtAccess::Parent(parent))),
      widget_(static_cast<MemoWidget*>(&QtAccess::Widget(*this))) {
  widget_->Adopt(this);
  widget_->setGeometry(left, top, width, height);
  NameAfterGroup(widget_);
}

// The text with LF breaks, composed.
static String heldText(std::string_view t) {
  // Every way in keeps the breaks LF; a CR could only come from outside, and breaks too.
  String lines = t.find('\r') == std::string_view::npos ? String(t) : memotext::FoldLineBreaks(t);
  return memotext::SurelyComposed(lines) ? lines : rtl::Composed(lines);
}

void TMemo::SetText(String text) {
  String lines = text.find('\r') == String::npos ? std::move(text) : memotext::FoldLineBreaks(text);
  widget_->ReplaceAll(lines, widget_->Widths().Widest(lines));
  // Kept for reading it back while nothing is typed: the field holds these lines, and
  // reads them back as they are when they are in composed form.
  hasFilled_ = memotext::SurelyComposed(lines);
  filled_ = hasFilled_ ? std::move(lines) : String();
  ++fills_;
}

void TMemo::Clear() { SetText({}); }

String TMemo::TextLf() const {
  // Undo back to what it was filled with counts as unchanged too.
  if (hasFilled_ && !widget_->Modified()) return filled_;
  return heldText(widget_->Utf8());
}

bool TMemo::EditedSinceFill(Edited& edited) const {
  if (!hasFilled_) return false;
  long head = 0, tail = 0;
  widget_->UnchangedLines(head, tail);
  const auto atEnd = static_cast<size_t>(widget_->TextLength() - tail);
  const std::string_view filled = filled_;
  if (static_cast<size_t>(head) + atEnd > filled.size()) {  // never so; then all counts as changed
    edited = {{}, TextLf(), {}};
    return true;
  }
  edited.Head = filled.substr(0, static_cast<size_t>(head));
  edited.Tail = filled.substr(filled.size() - atEnd);
  edited.Middle = heldText(widget_->Utf8Range(head, tail));
  return true;
}

String TMemo::Text() const {
  const String lf = TextLf();
  // Each LF widened to CR LF in one pass.
  String crlf;
  crlf.reserve(lf.size() + static_cast<size_t>(std::count(lf.begin(), lf.end(), '\n')));
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

QString UnicodeText(const TMemo& memo) {
  return rtl::ToQString(heldText(static_cast<const MemoWidget&>(QtAccess::Widget(memo)).Utf8()));
}

int TMemo::LineCount() const {
  const std::string_view t = widget_->Utf8();
  if (t.empty()) return 0;
  const long lines = widget_->LineCount();
  return static_cast<int>(t.back() == '\n' ? lines - 1 : lines);
}

void TMemo::SelectAll() { widget_->SelectAll(); }

int TMemo::SelStart() const {
  return static_cast<int>(widget_->OffsetOf(std::min(widget_->CaretPosition(), widget_->AnchorPosition())));
}

int TMemo::SelLength() const {
  const long a = widget_->AnchorPosition(), c = widget_->CaretPosition();
  return static_cast<int>(widget_->OffsetOf(std::max(a, c)) - widget_->OffsetOf(std::min(a, c)));
}

void TMemo::SetSelStart(int start) { widget_->GoTo(widget_->PositionOf(std::max(0, start))); }

bool TMemo::Focused() const { return widget_->hasFocus(); }

}  // namespace vcl
