#include "platform/vcl/Memo.h"

#include <algorithm>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/MemoText.h"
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

// Whether every CR of the text is followed by an LF and every LF follows a CR.
static bool breaksAreCRLF(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

void TMemo::SetText(std::string_view text) {
  const std::string lines = memotext::FoldLineBreaks(text);
  widget_->ReplaceAll(lines, widget_->Widths().Widest(lines));
  // Kept for reading it back unchanged while nothing is typed: when it reads back as it
  // is (CR LF breaks, composed), which a lone CR or LF alone would not.
  hasFilled_ = breaksAreCRLF(text) && rtl::BelowCombiningMarks(text);
  filled_ = hasFilled_ ? String(text) : String();
}

void TMemo::Clear() { SetText({}); }

// The text with LF breaks, composed.
static String heldText(std::string_view t) {
  // Every way in keeps the breaks LF; a CR could only come from outside, and breaks too.
  String lines = t.find('\r') == std::string_view::npos ? String(t) : memotext::FoldLineBreaks(t);
  return rtl::BelowCombiningMarks(lines) ? lines : rtl::Composed(lines);
}

String TMemo::Text() const {
  // Undo back to what it was filled with counts as unchanged too.
  if (hasFilled_ && !widget_->SendScintilla(QsciScintillaBase::SCI_GETMODIFY)) return filled_;
  const String lf = heldText(widget_->Utf8());
  // Each LF widened to CR LF in one pass.
  String crlf;
  crlf.reserve(lf.size() + static_cast<size_t>(std::count(lf.begin(), lf.end(), '\n')));
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

QString TMemo::UnicodeText() const { return rtl::ToQString(heldText(widget_->Utf8())); }

int TMemo::LineCount() const {
  const std::string_view t = widget_->Utf8();
  if (t.empty()) return 0;
  const long lines = widget_->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  return static_cast<int>(t.back() == '\n' ? lines - 1 : lines);
}

void TMemo::SelectAll() { widget_->SendScintilla(QsciScintillaBase::SCI_SELECTALL); }

int TMemo::SelStart() const {
  return static_cast<int>(widget_->OffsetOf(std::min(widget_->CaretPosition(), widget_->AnchorPosition())));
}

int TMemo::SelLength() const {
  const long a = widget_->AnchorPosition(), c = widget_->CaretPosition();
  return static_cast<int>(widget_->OffsetOf(std::max(a, c)) - widget_->OffsetOf(std::min(a, c)));
}

void TMemo::SetSelStart(int start) {
  widget_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, widget_->PositionOf(std::max(0, start)));
}

bool TMemo::Focused() const { return widget_->hasFocus(); }

}  // namespace vcl
