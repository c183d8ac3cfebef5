#include "platform/vcl/Memo.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/vcl/MemoText.h"
#include "platform/vcl/MemoWidget.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

TMemo::TMemo(TWinControl* parent, int left, int top, int width, int height)
    : TMemo(new MemoWidget(QtAccess::Parent(parent)), left, top, width, height) {}

TMemo::TMemo(MemoWidget* widget, int left, int top, int width, int height) : TControl(*widget), widget_(widget) {
  widget_->Adopt(this);  // deleted with the widget from now on
  widget_->setGeometry(left, top, width, height);
  NameAfterGroup(widget_);
}

TMemo::~TMemo() {
  if (MemoWidget* w = widget_) {
    widget_ = nullptr;
    w->ReleaseFacade();
    delete w;
  }
}

void TMemo::SetText(String text) {
  widget_->ReplaceAll(memotext::AnsiToUtf8Lines(text), widget_->Widths().WidestAnsi(text));
  // Kept for saving it unchanged, unless a lone CR, which the field turns into a line
  // break, would read back differently.
  hasFilled_ = true;
  for (size_t cr = text.find('\r'); cr != String::npos && hasFilled_; cr = text.find('\r', cr + 1))
    hasFilled_ = cr + 1 < text.size() && text[cr + 1] == '\n';
  filled_ = hasFilled_ ? std::move(text) : String();
}

void TMemo::Clear() { SetText({}); }

QString TMemo::UnicodeText() const {
  const std::string_view t = widget_->Utf8();
  QString u = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  // Every way in keeps the breaks LF; a CR could only come from outside, and breaks too.
  if (t.find('\r') != std::string_view::npos) {
    u.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    u.replace(u'\r', u'\n');
  }
  if (memotext::BelowCombiningMarks(t.data(), t.size())) return u;  // composed already
  return u.normalized(QString::NormalizationForm_C);
}

bool TMemo::StorableText(String& text) const {
  if (hasFilled_ && !widget_->SendScintilla(QsciScintillaBase::SCI_GETMODIFY)) {
    text = filled_;  // undo back to it counts as unchanged too
    return true;
  }
  const std::string_view t = widget_->Utf8();
  if (t.find('\r') != std::string_view::npos) return false;  // breaks to fold: the slow way
  return rtl::Utf8ToAnsiIfEncodable(t.data(), t.size(), text);
}

String TMemo::Text() const {
  // Each LF widened to CR LF in one pass (QString::replace takes half a second for
  // half a million of them).
  const String lf = rtl::UnicodeToAnsi(UnicodeText());
  String crlf;
  crlf.reserve(lf.size() + static_cast<size_t>(std::count(lf.begin(), lf.end(), '\n')));
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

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
