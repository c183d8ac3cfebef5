#include "platform/vcl/detail/MemoWidget.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/QtText.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/detail/Idle.h"
#include "platform/vcl/detail/MemoAccessible.h"
#include "platform/vcl/detail/MemoRows.h"
#include "platform/vcl/detail/MemoText.h"

namespace vcl {
namespace {

using S = QsciScintillaBase;

// The widget's command for each command of the keys.
unsigned commandOf(MemoKeys::Command command) {
  using C = MemoKeys::Command;
  switch (command) {
    case C::Undo: return S::SCI_UNDO;
    case C::Redo: return S::SCI_REDO;
    case C::Cut: return S::SCI_CUT;
    case C::Copy: return S::SCI_COPY;
    case C::Paste: return S::SCI_PASTE;
    case C::SelectAll: return S::SCI_SELECTALL;
    case C::CharRight: return S::SCI_CHARRIGHT;
    case C::CharLeft: return S::SCI_CHARLEFT;
    case C::CharRightExtend: return S::SCI_CHARRIGHTEXTEND;
    case C::CharLeftExtend: return S::SCI_CHARLEFTEXTEND;
    case C::WordRight: return S::SCI_WORDRIGHT;
    case C::WordLeft: return S::SCI_WORDLEFT;
    case C::WordRightExtend: return S::SCI_WORDRIGHTEXTEND;
    case C::WordLeftExtend: return S::SCI_WORDLEFTEXTEND;
    case C::LineDown: return S::SCI_LINEDOWN;
    case C::LineUp: return S::SCI_LINEUP;
    case C::LineDownExtend: return S::SCI_LINEDOWNEXTEND;
    case C::LineUpExtend: return S::SCI_LINEUPEXTEND;
    case C::HomeDisplay: return S::SCI_HOMEDISPLAY;
    case C::LineEndDisplay: return S::SCI_LINEENDDISPLAY;
    case C::HomeDisplayExtend: return S::SCI_HOMEDISPLAYEXTEND;
    case C::LineEndDisplayExtend: return S::SCI_LINEENDDISPLAYEXTEND;
    case C::Home: return S::SCI_HOME;
    case C::LineEnd: return S::SCI_LINEEND;
    case C::HomeExtend: return S::SCI_HOMEEXTEND;
    case C::LineEndExtend: return S::SCI_LINEENDEXTEND;
    case C::DocumentStart: return S::SCI_DOCUMENTSTART;
    case C::DocumentEnd: return S::SCI_DOCUMENTEND;
    case C::DocumentStartExtend: return S::SCI_DOCUMENTSTARTEXTEND;
    case C::DocumentEndExtend: return S::SCI_DOCUMENTENDEXTEND;
    case C::PageDown: return S::SCI_PAGEDOWN;
    case C::PageUp: return S::SCI_PAGEUP;
    case C::PageDownExtend: return S::SCI_PAGEDOWNEXTEND;
    case C::PageUpExtend: return S::SCI_PAGEUPEXTEND;
    case C::Clear: return S::SCI_CLEAR;
    case C::DeleteWordRight: return S::SCI_DELWORDRIGHT;
    case C::DeleteWordLeft: return S::SCI_DELWORDLEFT;
    case C::DeleteLineRight: return S::SCI_DELLINERIGHT;
    case C::NewLine: return S::SCI_NEWLINE;
  }
  return S::SCI_NULL;
}

// The clipboard's or the X primary selection's copy of a selection. The text is made
// only when another program asks for it: selecting all of half a million lines costs
// a copy of the bytes, not a conversion.
class Utf8MimeData : public QMimeData {
 public:
  explicit Utf8MimeData(QByteArray utf8) : utf8_(std::move(utf8)) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  bool hasFormat(const QString& mimeType) const override { return mimeType == u"text/plain"; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    if (mimeType != u"text/plain") return {};
    return rtl::ToQString({utf8_.constData(), size_t(utf8_.size())});
  }

 private:
  QByteArray utf8_;
};

// A span of at most this many bytes around a place is what the letter and word
// boundaries there are looked for in, so that a line of megabytes costs no more.
constexpr long kBoundarySpan = 1024;

// A mouse event with only Shift kept: Ctrl and Alt would make word-wise or column
// selections, which a plain text field does not.
QMouseEvent plainMouse(const QMouseEvent* e) {
  return QMouseEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                     e->modifiers() & Qt::ShiftModifier, e->pointingDevice());
}

}  // namespace

bool (*MemoWidget::ScreenReaderListening)() = &QAccessible::isActive;
void (*MemoWidget::TellScreenReader)(QAccessibleEvent*) = &QAccessible::updateAccessibility;

MemoWidget::MemoWidget(QWidget* parent) : QsciScintillaBase(parent) {
  InstallMemoAccessibility();  // after the base class has installed its own: ours is asked first

  useDocument(true);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1l);
  for (int margin = 0, n = static_cast<int>(SendScintilla(SCI_GETMARGINS)); margin < n; ++margin)
    SendScintilla(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin), 0l);
  // As far from the frame as the text of Qt's own fields, and the first line as far
  // from the top (see fitTopMargin), so that the marks over capitals there are not cut
  // off; the strip above is the field's ground.
  SendScintilla(SCI_SETMARGINLEFT, 0ul, static_cast<long>(kTextMargin));
  SendScintilla(SCI_SETMARGINRIGHT, 0ul, static_cast<long>(kTextMargin));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  fitTopMargin();
  // The widget greys its selection out while another program holds the X primary
  // selection; Qt's fields keep the palette's colours (applyColours), and so does this
  // one. Disconnecting by the receiver alone never touches the object it names.
  QObject::disconnect(QGuiApplication::clipboard(), SIGNAL(selectionChanged()),
                      reinterpret_cast<QObject*>(SendScintilla(SCI_GETDIRECTPOINTER)), nullptr);
  // Not scrolled sideways while every line fits or long lines are wrapped (see
  // fitLines).
  SendScintilla(SCI_SETHSCROLLBAR, 0l);
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 0l);
  SendScintilla(SCI_SETSCROLLWIDTH, 1l);
  SendScintilla(SCI_SETXCARETPOLICY, 0ul, 0l);
  SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0l);
  SendScintilla(SCI_SETMULTIPLESELECTION, 0l);
  SendScintilla(SCI_USEPOPUP, static_cast<long>(SC_POPUP_NEVER));
  SendScintilla(SCI_SETBUFFEREDDRAW, 0l);  // Qt draws into a buffer of its own
  // The caret is drawn where Qt's field draws it, and blinks as it does (paintEvent,
  // showCaret): the widget's own would stand a pixel to the left, and a pixel taller.
  SendScintilla(SCI_SETCARETSTYLE, static_cast<long>(CARETSTYLE_INVISIBLE));
  SendScintilla(SCI_SETCARETPERIOD, 0l);
  // Only the keys of a plain text field: keyPressEvent maps the platform's bindings.
  SendScintilla(SCI_CLEARALLCMDKEYS);
  // Only the moments before a change are reported. Scintilla's own reports of a change
  // made the Qt binding count the characters from the start of the text every time,
  // whether a screen reader listened or not.
  // And the steps of our own that undo reports (SC_MOD_CONTAINER).
  SendScintilla(SCI_SETMODEVENTMASK,
                static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER));
  applyFont();
  WhenIdle(this, [this] { EnsureFont(); });  // if not shown or needed before

  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int length, int, int, int, int, int token, int) {
            if (type & SC_MOD_CONTAINER) {
              // A step that puts the caret back where Qt's field puts it, undone.
              if (type & SC_PERFORMED_UNDO) caretAfterUndo_ = token;
              return;
            }
            onModified(position, type, length);
          });
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) { onUpdateUi(updated); });
}

void MemoWidget::useDocument(bool styled) {
  // A text too long to wrap takes a document without style bytes: one byte per byte of
  // text, nothing more. A shorter one has them, for its rows (see MemoRows.h).
  const long doc = SendScintilla(SCI_CREATEDOCUMENT, 0ul,
                                 static_cast<long>(styled ? SC_DOCUMENTOPTION_DEFAULT : SC_DOCUMENTOPTION_STYLES_NONE));
  SendScintilla(SCI_SETDOCPOINTER, 0ul, reinterpret_cast<void*>(doc));
  SendScintilla(SCI_RELEASEDOCUMENT, 0ul, reinterpret_cast<void*>(doc));
  styled_ = styled;
  rowsTimer_.stop();
  rowsWidth_ = -1;
  rowsStyled_ = false;
  SendScintilla(SCI_SETCODEPAGE, static_cast<long>(SC_CP_UTF8));
  SendScintilla(SCI_SETEOLMODE, static_cast<long>(SC_EOL_LF));
}

std::string_view MemoWidget::Utf8() const {
  const auto* p = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return {p, static_cast<size_t>(SendScintilla(SCI_GETLENGTH))};
}

void MemoWidget::ReplaceAll(std::string_view utf8, double widest) {
  SettleChange();
  endStep();
  const long lines = static_cast<long>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
  if ((lines <= kMostLinesWrapped) != styled_) useDocument(lines <= kMostLinesWrapped);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0l);
  SendScintilla(SCI_CLEARALL);
  rowsStyled_ = false;
  pending_ = {};
  // Wrapping is decided before the text goes in, so that it is not wrapped in vain.
  widest_ = widest;
  setWrapping(false);
  fitLines(lines);
  SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
  fitRows(0, lines - 1, true);
  // Measured already; kept only to tell a listening screen reader of the insertion.
  if (ScreenReaderListening())
    pending_.fitted = true;
  else
    pending_ = {};
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETUNDOCOLLECTION, 1l);
  SendScintilla(SCI_SETSAVEPOINT);
  changedFrom_ = unchangedAtEnd_ = kUnchanged;
  keys_.Forget();
  SendScintilla(SCI_GOTOPOS, 0l);
  fitTopMargin();
}

std::string_view MemoWidget::Utf8Range(long start, long end) const {
  if (end <= start) return {};
  const auto* p =
      reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
  return p ? std::string_view(p, static_cast<size_t>(end - start)) : std::string_view();
}

long MemoWidget::TextLength() const { return SendScintilla(SCI_GETLENGTH); }

void MemoWidget::UnchangedLines(long& head, long& tail) const {
  const long length = TextLength();
  if (!Modified() || changedFrom_ == kUnchanged) {
    head = tail = length;
    return;
  }
  // The line the first change is in starts the changed part; its line break before is
  // untouched. The changed part ends with the line break after the last change (which
  // may itself be untouched, but must be for the next line to start the same way).
  head = LineStart(LineOf(std::min(changedFrom_, length)));
  tail = length;
  if (unchangedAtEnd_ > 0) {
    const long line = LineOf(length - std::min(unchangedAtEnd_, length)) + 1;
    if (line < LineCount()) tail = LineStart(line);
  }
  tail = std::max(tail, head);
}

void MemoWidget::fitTopMargin() {
  // Qt's field has its document's margin above the first line, which scrolls away
  // with it: the lines after it are shown from the very top. So the margin is there
  // while the first line is the top one.
  // The text is lower in its lines by raised_ already.
  const int wanted = SendScintilla(SCI_GETFIRSTVISIBLELINE) == 0 ? kTextMargin - raised_ : 0;
  if (viewportMargins().top() != wanted) setViewportMargins(0, wanted, 0, 0);
}

QString MemoWidget::Range(long start, long end) const {
  if (end <= start) return QString();
  const auto* p =
      reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
  return p ? rtl::ToQString({p, size_t(end - start)}) : QString();
}

qsizetype MemoWidget::OffsetOf(long position) const {
  const std::string_view t = Utf8();
  return memotext::Utf16Length(t.data(), std::min<size_t>(static_cast<size_t>(std::max(0l, position)), t.size()));
}

long MemoWidget::PositionOf(qsizetype offset) const {
  const std::string_view t = Utf8();
  return static_cast<long>(memotext::BytesOfUtf16(t.data(), t.size(), offset));
}

qsizetype MemoWidget::Utf16Length() const {
  const std::string_view t = Utf8();
  return memotext::Utf16Length(t.data(), t.size());
}

void MemoWidget::Select(long anchor, long caret) {
  SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

void MemoWidget::SelectAll() {
  // The view stays where it is, as in Qt's fields (a caret moved by SCI_SETSEL would
  // scroll to the end).
  SendScintilla(SCI_SETANCHOR, 0ul);
  SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)));
}

long MemoWidget::CaretPosition() const { return SendScintilla(SCI_GETCURRENTPOS); }
long MemoWidget::AnchorPosition() const { return SendScintilla(SCI_GETANCHOR); }
bool MemoWidget::SelectionEmpty() const { return SendScintilla(SCI_GETSELECTIONEMPTY) != 0; }
long MemoWidget::SelectionStart() const { return SendScintilla(SCI_GETSELECTIONSTART); }
long MemoWidget::SelectionEnd() const { return SendScintilla(SCI_GETSELECTIONEND); }

void MemoWidget::Deselect() { SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(CaretPosition())); }

void MemoWidget::GoTo(long position) {
  keys_.Forget();
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
}

bool MemoWidget::Modified() const { return SendScintilla(SCI_GETMODIFY) != 0; }

long MemoWidget::LineCount() const { return SendScintilla(SCI_GETLINECOUNT); }

long MemoWidget::LineOf(long position) const {
  return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

long MemoWidget::LineStart(long line) const {
  return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long MemoWidget::LineEnd(long line) const {
  return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

long MemoWidget::PositionAfter(long position) const {
  return SendScintilla(SCI_POSITIONAFTER, static_cast<unsigned long>(position));
}

long MemoWidget::PositionBefore(long position) const {
  return SendScintilla(SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
}

MemoWidget::Hung MemoWidget::hung(long position) const {
  // The spaces hanging past a row's end whose next letter did not fit: the widget moves
  // them to the start of the next row (where they take no room), Qt's field keeps them
  // on the row they end.
  if (!rowsStyled_ || !wrapping_ || position >= TextLength()) return {};
  const auto styleAt = [this](long p) { return SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(p)); };
  if (styleAt(position) != kRowHanging) return {};
  long start = position;
  while (start > 0 && styleAt(start - 1) == kRowHanging) --start;
  if (start == 0 ||
      SendScintilla(SCI_POINTYFROMPOSITION, 0ul, start) == SendScintilla(SCI_POINTYFROMPOSITION, 0ul, start - 1))
    return {};
  long end = position;
  const long lineEnd = LineEnd(LineOf(position));
  while (end < lineEnd && styleAt(end) == kRowHanging) ++end;
  return {start, end};
}

long MemoWidget::widgetX(long position) const {
  // Where the widget draws a place; a hanging place at the end of the row before.
  const Hung h = hung(position);
  if (h.start < 0) return SendScintilla(SCI_POINTXFROMPOSITION, 0ul, position);
  const long last = PositionBefore(h.start);
  return SendScintilla(SCI_POINTXFROMPOSITION, 0ul, last) +
         std::lround(QFontMetricsF(font()).horizontalAdvance(Range(last, h.start)));
}

long MemoWidget::XOf(long position) const {
  if (hung(position).start >= 0) return std::lround(ExactX(position));
  return SendScintilla(SCI_POINTXFROMPOSITION, 0ul, position);
}

long MemoWidget::YOf(long position) const {
  const Hung h = hung(position);
  return SendScintilla(SCI_POINTYFROMPOSITION, 0ul, h.start >= 0 ? h.start - 1 : position);
}
long MemoWidget::TextHeight(long line) const { return SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)); }

long MemoWidget::PositionNear(long x, long y) const {
  return outOfHung(SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(x), y), y);
}

void MemoWidget::ScrollToRange(long start, long end) {
  SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(end), start);
}

void MemoWidget::Replace(long start, long end, const QByteArray& utf8) {
  beginStep();
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
  endStep();
}

// ---- looks ----

void MemoWidget::applyFont() {
  if (!isVisible()) {
    fontPending_ = true;
    return;
  }
  applyFontNow();
}

void MemoWidget::EnsureFont() {
  if (fontPending_) applyFontNow();
}

LineWidths& MemoWidget::Widths() {
  EnsureFont();
  return *widths_;
}

void MemoWidget::showEvent(QShowEvent* event) {
  EnsureFont();
  QsciScintillaBase::showEvent(event);
}

void MemoWidget::applyFontNow() {
  fontPending_ = false;
  const QFont f = font();
  SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT), f.family().toUtf8().constData());
  // The widget measures fonts in points; a font given in pixels is converted at the
  // screen's resolution, so that 11 pixels stay 11 pixels.
  const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
  SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
                std::lround(points * static_cast<int>(SC_FONT_SIZE_MULTIPLIER)));
  SendScintilla(SCI_STYLESETWEIGHT, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.weight()));
  SendScintilla(SCI_STYLESETITALIC, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.italic()));
  applyColours();  // copies the default style, font and colours, to every style
  // Lines about as far apart as in Qt's own fields (the font's line spacing, rounded
  // up, where the widget would set them by whole ascent and descent alone). The marks
  // over capitals reach above the font's ascent; the widget draws nothing above its
  // first line, so the text sits that much lower in each line (the descenders still
  // end inside the line's spacing).
  const QFontMetricsF metrics(f);
  const double marks = -metrics.tightBoundingRect(QStringLiteral(u"ŘŠČŽŤĎŇĚŮÁÓÚÝ")).top();
  raised_ = std::clamp(static_cast<int>(std::ceil(marks - metrics.ascent())), 0, kTextMargin);
  // The widget puts the baseline the whole pixels of the ascent down, Qt's field its
  // exact ascent, which the glyphs are then rounded to: a pixel lower for most fonts.
  lifted_ = static_cast<int>(std::lround(metrics.ascent()) - std::floor(metrics.ascent()));
  SendScintilla(SCI_SETEXTRAASCENT, static_cast<long>(raised_ + lifted_));
  SendScintilla(SCI_SETEXTRADESCENT, 0l);
  const long extra = static_cast<long>(std::ceil(metrics.lineSpacing())) - SendScintilla(SCI_TEXTHEIGHT, 0ul);
  SendScintilla(SCI_SETEXTRADESCENT, std::max(extra, -static_cast<long>(raised_ + lifted_)));
  fitTopMargin();
  widths_ = std::make_unique<LineWidths>(f);
  rowsWidth_ = -1;  // the rows are made again in this font
  refitRows();
  if (!wrapping_) {
    // Lines that undo or redo could bring back were measured in the old font: taken as
    // too wide, which wraps a short enough text and scrolls a longer one sideways.
    if (SendScintilla(SCI_CANUNDO) || SendScintilla(SCI_CANREDO)) widest_ = std::numeric_limits<double>::infinity();
    wrapIfWider(widths_->Widest(Utf8()));
  }
}

void MemoWidget::applyColours() {
  const QPalette& p = palette();
  const QPalette::ColorGroup g = isEnabled() ? QPalette::Active : QPalette::Disabled;
  SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), p.color(g, QPalette::Text));
  SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), p.color(g, QPalette::Base));
  SendScintilla(SCI_STYLECLEARALL);
  // The spaces hanging past a row's edge take no room (MemoRows.h).
  SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(kRowHanging), 1l);
  // The selection as Qt's fields draw it: the active colours while the field has the
  // keyboard, the inactive ones otherwise.
  const QPalette::ColorGroup s = !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
  SendScintilla(SCI_SETSELFORE, 1ul, p.color(s, QPalette::HighlightedText));
  SendScintilla(SCI_SETSELBACK, 1ul, p.color(s, QPalette::Highlight));
  SendScintilla(SCI_SETCARETFORE, p.color(g, QPalette::Text));
}

void MemoWidget::changeEvent(QEvent* event) {
  QsciScintillaBase::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange: applyFont(); break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange: applyColours(); break;
    default: break;
  }
}

// ---- wrapping ----

double MemoWidget::textWidth() const {
  // From the widget's own size, which is set while it is hidden too, and as if the
  // vertical scroll bar were shown, which a long text needs.
  return contentsRect().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) -
         SendScintilla(SCI_GETMARGINLEFT) - SendScintilla(SCI_GETMARGINRIGHT) - SendScintilla(SCI_GETCARETWIDTH);
}

void MemoWidget::setWrapping(bool on) {
  if (on == wrapping_) return;
  if (!on) clearRows();
  wrapping_ = on;
  SendScintilla(SCI_SETWRAPMODE, static_cast<long>(on ? SC_WRAP_WORD : SC_WRAP_NONE));
  if (on) fitRows(0, LineCount() - 1, false);
}

double MemoWidget::rowWidth() const {
  // The room the widget wraps lines in: its viewport, less the margins.
  return viewport()->width() - SendScintilla(SCI_GETMARGINLEFT) - SendScintilla(SCI_GETMARGINRIGHT);
}

void MemoWidget::clearRows() {
  rowsWidth_ = -1;
  rowsTimer_.stop();
  if (!rowsStyled_) return;
  SendScintilla(SCI_STARTSTYLING, 0ul, 0l);
  SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(TextLength()), static_cast<long>(kRowEven));
  rowsStyled_ = false;
}

void MemoWidget::fitRows(long first, long last, bool fresh) {
  if (!wrapping_ || !styled_ || fontPending_) return;
  const double width = rowWidth();
  if (width != rowsWidth_) {
    // Every line again, at the new width (or in the new font).
    first = 0;
    last = LineCount() - 1;
    rowsWidth_ = width;
  }
  fresh = fresh || !rowsStyled_;
  if (last - first >= kRowsAtOnce) {
    // Many lines: those in view now, and all of them a piece a turn of the event loop
    // (timerEvent), so that no key waits for the whole text.
    rows_ = {first, last, fresh};
    rowsTimer_.start(0, this);
    const long top =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const long shown = SendScintilla(SCI_LINESONSCREEN) + 1;
    styleRows(std::max(first, top), std::min(last, top + shown), fresh);
    return;
  }
  // Lines before the piece to come may have moved: it starts again from the first changed.
  if (rowsTimer_.isActive()) rows_.next = std::min(rows_.next, first);
  styleRows(first, last, fresh);
}

void MemoWidget::refitRows() {
  if (wrapping_ && styled_ && !fontPending_ && rowWidth() != rowsWidth_) fitRows(0, LineCount() - 1, false);
}

void MemoWidget::fitMoreRows() {
  const long last = std::min(rows_.last, LineCount() - 1);
  const long to = std::min(last, rows_.next + kRowsAtOnce - 1);
  styleRows(rows_.next, to, rows_.fresh);
  rows_.next = to + 1;
  if (rows_.next <= last) return;
  rowsTimer_.stop();
  // The widget wraps a line again only when its text changes: every line is wrapped
  // again now (the lines in view first, the rest while the program is idle).
  SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_NONE));
  SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_WORD));
}

void MemoWidget::styleRows(long first, long last, bool fresh) {
  const double width = rowsWidth_;
  const QFont f = font();
  const std::string_view text = Utf8();
  std::string styles;
  for (long line = first; line <= last; ++line) {
    const long from = LineStart(line), to = LineEnd(line);
    const std::string_view bytes = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0l);
    if (widths_->Widest(bytes) > width && RowStyles(bytes, f, width, styles)) {
      SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
      rowsStyled_ = true;
    } else if (!fresh) {
      SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(to - from), static_cast<long>(kRowEven));
    }
  }
}

void MemoWidget::fitLines(long lines) {
  // Wrapping stays on, once on, until the next SetText (see WrapOrScroll.h); sideways,
  // the scroll bar is as wide as the widest line drawn so far.
  const TextFit fit = FitText(lines, widest_, textWidth(), wrapping_);
  setWrapping(fit.wrap);
  const bool sideways = fit.sideways;
  if (sideways == sideways_) return;
  sideways_ = sideways;
  SendScintilla(SCI_SETSCROLLWIDTH, 1l);
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, static_cast<long>(sideways));
  SendScintilla(SCI_SETHSCROLLBAR, static_cast<long>(sideways));
}

void MemoWidget::wrapIfWider(double width) {
  widest_ = std::max(widest_, width);
  fitLines(SendScintilla(SCI_GETLINECOUNT));
}

void MemoWidget::SettleChange() {
  if (pending_.at < 0) return;
  const Change c = pending_;
  pending_ = {};
  if (!wrapping_ && !c.fitted) {
    // The lines the change touched, whole.
    const long first = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(c.at));
    const long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(c.at + c.length));
    const long from = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    const long to = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    const auto* p =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    if (p) wrapIfWider(Widths().Widest(std::string_view(p, static_cast<size_t>(to - from))));
  } else {
    fitLines(SendScintilla(SCI_GETLINECOUNT));  // the change may have made the text too long to wrap
    // Rows as Qt's field makes them, in the lines the change touched.
    const long length = TextLength();
    fitRows(LineOf(std::min(c.at, length)), LineOf(std::min(c.at + c.length, length)), false);
  }
  if (c.inserted && ScreenReaderListening()) {
    QAccessibleTextInsertEvent ev(this, static_cast<int>(OffsetOf(c.at)), Range(c.at, c.at + c.length));
    TellScreenReader(&ev);
  }
}

void MemoWidget::paintEvent(QPaintEvent* event) {
  SettleChange();
  refitRows();  // every line again if the viewport's width changed
  painting_ = true;
  QsciScintillaBase::paintEvent(event);
  painting_ = false;
  // The caret over the text; where it was or is now outside what was just painted,
  // that is painted next (the widget tells of a moved caret while it paints).
  const QRect caret = caretRect();
  const QRegion& painted = event->region();
  const auto inside = [&](const QRect& r) { return painted.intersected(r) == QRegion(r); };
  if (dropAt_ >= 0 && painted.intersects(dropCaret_)) {
    // Where a dragged text would go, as Qt's field shows it.
    QPainter painter(viewport());
    painter.fillRect(dropCaret_, palette().color(QPalette::Active, QPalette::Text));
  }
  const bool on = caretOn_ && hasFocus();
  if (caret != caretShown_) {
    if (!caretShown_.isEmpty() && !inside(caretShown_)) viewport()->update(caretShown_);
    if (on && !inside(caret)) viewport()->update(caret);
    caretShown_ = caret;
  }
  if (!on || !painted.intersects(caret)) return;
  QPainter painter(viewport());
  painter.fillRect(caret, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
}

QRect MemoWidget::caretRect() const { return caretRectAt(CaretPosition()); }

QRect MemoWidget::caretRectAt(long caret) const {
  // As Qt's field draws it: a pixel wide at the place's exact column, rounded, from
  // the top of the letters' box (its line's top, on the first line) as high as the
  // font's ascent and descent.
  const int x = static_cast<int>(std::lround(ExactX(caret)));
  const int y = static_cast<int>(YOf(caret)) + raised_;
  return QRect(x, y, 1, static_cast<int>(std::lround(QFontMetricsF(font()).height())));
}

void MemoWidget::showCaret() {
  if (!hasFocus()) return;
  caretOn_ = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (flash > 0)
    caretBlink_.start(flash / 2, this);
  else
    caretBlink_.stop();
  repaintCaret();
}

void MemoWidget::repaintCaret() {
  if (painting_) return;  // paintEvent sees to it
  const QRect now = caretRect();
  viewport()->update(caretShown_.united(now));
  caretShown_ = now;
}

void MemoWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() == rowsTimer_.timerId()) {
    fitMoreRows();
    return;
  }
  if (event->timerId() == autoScroll_.timerId()) {
    ScrollTowardsPointer(viewport()->mapFromGlobal(QCursor::pos()));
    return;
  }
  if (event->timerId() != caretBlink_.timerId()) {
    QsciScintillaBase::timerEvent(event);
    return;
  }
  caretOn_ = !caretOn_;
  repaintCaret();
}

void MemoWidget::resizeEvent(QResizeEvent* event) {
  QsciScintillaBase::resizeEvent(event);
  if (!wrapping_) wrapIfWider(0);
  refitRows();  // at the new width, if it changed
}

bool MemoWidget::viewportEvent(QEvent* event) {
  const bool handled = QsciScintillaBase::viewportEvent(event);
  // The scroll bar shown or hidden: less or more room for the rows.
  if (event->type() == QEvent::Resize) refitRows();
  return handled;
}

// ---- keyboard (what each key does: MemoKeys) ----

bool MemoWidget::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab move the focus; the base class would type a tab.
  return QAbstractScrollArea::focusNextPrevChild(next);
}

long MemoWidget::graphemeBoundary(long position, bool forward) const {
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  if (forward ? position >= end : position <= start)  // over the line break
    return SendScintilla(forward ? SCI_POSITIONAFTER : SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
  const std::string_view t = Utf8();
  const auto leading = [&](long p) {  // back to the first byte of its character
    while (p > start && (static_cast<unsigned char>(t[static_cast<size_t>(p)]) & 0xC0) == 0x80) --p;
    return p;
  };
  start = leading(std::max(start, position - kBoundarySpan));
  end = std::min(end, position + kBoundarySpan);
  if (end < static_cast<long>(t.size()) && end > position) end = std::max(position, leading(end));
  const char* from = t.data() + start;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Range(start, end));
  finder.setPosition(memotext::Utf16Length(from, static_cast<size_t>(position - start)));
  const qsizetype to = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
  if (to < 0)
    return SendScintilla(forward ? SCI_POSITIONAFTER : SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
  return start + static_cast<long>(memotext::BytesOfUtf16(from, static_cast<size_t>(end - start), to));
}

// ---- undo steps ----

void MemoWidget::endStep() {
  if (stepOpen_) SendScintilla(SCI_ENDUNDOACTION);
  stepOpen_ = false;
  stepKind_ = StepKind::None;
  stepAt_ = -1;
}

void MemoWidget::beginStep() {
  endStep();
  SendScintilla(SCI_BEGINUNDOACTION);
  stepOpen_ = true;
}

void MemoWidget::typeStep(const std::function<void()>& type) {
  const bool empty = SendScintilla(SCI_GETSELECTIONEMPTY) != 0;
  const bool goesOn = stepKind_ == StepKind::Typing && empty && CaretPosition() == stepAt_;
  if (!goesOn && empty && reopenRedone()) {
    // Typing goes on with the step just redone.
  } else if (!goesOn) {
    beginStep();
  }
  type();
  stepKind_ = StepKind::Typing;
  stepAt_ = CaretPosition();
}

void MemoWidget::singleStep(unsigned command) {
  beginStep();
  SendScintilla(command);
  endStep();
}

void MemoWidget::paste(QClipboard::Mode mode) {
  // The widget's own paste stops at a NUL; this one takes the whole text.
  const QMimeData* source = QGuiApplication::clipboard()->mimeData(mode);
  if (!source || !canInsertFromMimeData(source)) return;
  bool rectangular = false;
  const QByteArray text = fromMimeData(source, rectangular);
  if (!SendScintilla(SCI_GETSELECTIONEMPTY)) SendScintilla(SCI_REPLACESEL, 0ul, "");
  SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
  SendScintilla(SCI_SCROLLCARET);
}

void MemoWidget::pasteStep(QClipboard::Mode mode) {
  beginStep();
  paste(mode);
  // Typing goes on with the pasted text, unless it ended in a line break.
  const long caret = CaretPosition();
  if (caret > 0 && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret - 1)) != '\n') {
    stepKind_ = StepKind::Typing;
    stepAt_ = caret;
  } else {
    endStep();
  }
}

void MemoWidget::backspaceStep() {
  const long caret = CaretPosition();
  if (!SendScintilla(SCI_GETSELECTIONEMPTY) ||
      (caret > 0 && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret - 1)) == '\n')) {
    singleStep(SCI_DELETEBACK);
    return;
  }
  if (caret == 0) return;
  if (stepKind_ != StepKind::Removing || caret != stepAt_) beginStep();
  SendScintilla(SCI_DELETEBACK);  // one character, as in Qt's fields: a mark alone goes first
  stepKind_ = StepKind::Removing;
  stepAt_ = CaretPosition();
}

void MemoWidget::deleteStep() {
  const long caret = CaretPosition();
  if (!SendScintilla(SCI_GETSELECTIONEMPTY) ||
      (caret < SendScintilla(SCI_GETLENGTH) &&
       SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret)) == '\n')) {
    singleStep(SCI_CLEAR);
    return;
  }
  if (caret >= SendScintilla(SCI_GETLENGTH)) return;
  if (stepKind_ != StepKind::Removing || caret != stepAt_) beginStep();
  const long to = graphemeBoundary(caret, true);  // the whole letter with its marks
  SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(caret), to - caret);
  stepKind_ = StepKind::Removing;
  stepAt_ = caret;
}

void MemoWidget::keyPressEvent(QKeyEvent* event) {
  keys_.Press(event);
  fitTopMargin();
}

void MemoWidget::TypeKey(QKeyEvent* event) {
  typeStep([&] { QsciScintillaBase::keyPressEvent(event); });
}

void MemoWidget::TypeText(const QString& text) {
  typeStep([&] { SendScintilla(SCI_REPLACESEL, memotext::UnicodeToUtf8Lines(text).constData()); });
}

void MemoWidget::Run(MemoKeys::Command command) {
  using C = MemoKeys::Command;
  const bool extend = command == C::LineDownExtend || command == C::LineUpExtend || command == C::HomeDisplayExtend ||
                      command == C::LineEndDisplayExtend;
  const auto moveTo = [&](long place) {
    if (extend)
      SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(place));
    else
      SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(place));
  };
  // The rows as Qt's field has them, where the widget has the spaces hanging past a
  // row's end at the start of the next (see hung).
  const Hung caret = hung(CaretPosition());
  switch (command) {
    case C::LineDown:
    case C::LineDownExtend:
      if (caret.start >= 0) return moveTo(caret.end);  // on the widget's next row already
      break;
    case C::LineUp:
    case C::LineUpExtend:
    case C::HomeDisplay:
    case C::HomeDisplayExtend:
      if (caret.start >= 0) moveTo(caret.start - 1);  // from the row the caret is shown on
      break;
    case C::LineEndDisplay:
    case C::LineEndDisplayExtend: return lineEnd(extend);
    default: break;
  }
  SendScintilla(commandOf(command));
  if (command == C::HomeDisplay || command == C::HomeDisplayExtend || command == C::LineDown ||
      command == C::LineDownExtend || command == C::LineUp || command == C::LineUpExtend) {
    // On the widget's row that starts with the run: Qt's row starts after it.
    const Hung landed = hung(CaretPosition());
    if (landed.start >= 0) moveTo(landed.end);
  }
}

void MemoWidget::lineEnd(bool extend) {
  // Qt's field goes to the end of the row the caret is shown on, but on a row wrapped
  // at a space, before that space.
  const long caret = CaretPosition();
  const Hung h = hung(caret);
  const long from = h.start >= 0 ? h.start - 1 : caret;
  const long lineEnd = LineEnd(LineOf(from));
  long end = lineEnd;
  if (wrapping_) {
    const long y = YOf(from);
    const long rowEnd = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(kMostRowWidth), y);
    if (rowEnd < lineEnd) {
      long next = rowEnd;  // where the next row starts, as Qt's field has it
      while (next < lineEnd && hung(next).start >= 0) ++next;
      end = SpaceBefore(next) ? PositionBefore(next) : next;
    }
  }
  if (extend)
    SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(end));
  else
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(end));
  SendScintilla(SCI_CHOOSECARETX);
}

void MemoWidget::RunStep(MemoKeys::Command command) { singleStep(commandOf(command)); }

void MemoWidget::Undo() {
  endStep();
  caretAfterUndo_ = -1;
  SendScintilla(SCI_UNDO);
  if (caretAfterUndo_ >= 0) GoTo(caretAfterUndo_);
}

void MemoWidget::Redo() {
  endStep();
  redone_ = {};
  recordingRedo_ = true;
  SendScintilla(SCI_REDO);
  recordingRedo_ = false;
  // Qt's field goes on with a redone step that ended typing text (not a line break)
  // when the next letter is typed where it ended.
  const long caret = CaretPosition();
  const bool typed = redone_.edits > 0 && redone_.lastInserted && redone_.lastEnd == caret && caret > 0 &&
                     SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret - 1)) != '\n';
  if (!typed) redone_ = {};
  redone_.changes = changes_;
}

bool MemoWidget::reopenRedone() {
  // The widget cannot open a closed step again: the redone step is taken back and its
  // text put in again, in a step that stays open.
  if (redone_.edits == 0 || redone_.changes != changes_ || CaretPosition() != redone_.lastEnd) return false;
  const Redone r = redone_;
  redone_ = {};
  const std::string_view after = Utf8Range(r.from, r.to);
  const std::string text(after.begin(), after.end());
  SendScintilla(SCI_UNDO);
  beginStep();
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(r.from), r.to - r.grown);
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.data());
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(r.lastEnd));
  return true;
}

void MemoWidget::Redone::Add(long at, long length, bool inserted) {
  // [from, to) covers every edit so far, in the text as it is after them.
  if (edits++ == 0) from = to = at;
  from = std::min(from, at);
  if (inserted) {
    to = std::max(to, at) + length;
    grown += length;
  } else {
    to = to >= at + length ? to - length : std::max(from, at);
    grown -= length;
  }
  lastInserted = inserted;
  lastEnd = inserted ? at + length : at;
}

long MemoWidget::Length() const { return SendScintilla(SCI_GETLENGTH); }

void MemoWidget::ScrollToCaret() { SendScintilla(SCI_SCROLLCARET); }

void MemoWidget::KeepCaretColumn() { SendScintilla(SCI_CHOOSECARETX); }

long MemoWidget::PositionAt(long x, long y) const {
  return outOfHung(SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), y), y);
}

bool MemoWidget::SpaceBefore(long position) const {
  // As Qt's field takes a row's last character to be a space it was wrapped at.
  if (position <= 0) return false;
  const QString c = Range(PositionBefore(position), position);
  return c.size() == 1 && c.front().isSpace();
}

long MemoWidget::outOfHung(long position, long y) const {
  if (position <= 0 || !wrapping_) return position;
  // A point on the row the widget shows a hanging run at the start of is where that row
  // starts for Qt's field; a point beyond the end of the row before, before its last space.
  const Hung h = hung(position);
  if (h.start >= 0) return y >= SendScintilla(SCI_POINTYFROMPOSITION, 0ul, h.start) ? h.end : h.end - 1;
  // Beyond the end of a wrapped row the widget answers with where the next row starts,
  // Qt's field with the row's end: before the space it was wrapped at.
  if (y < SendScintilla(SCI_POINTYFROMPOSITION, 0ul, position) && position != LineStart(LineOf(position)) &&
      SpaceBefore(position))
    return PositionBefore(position);
  return position;
}

namespace {

// Rows longer than this are measured by the widget's whole pixels alone.
constexpr long kMostBytesMeasured = 4096;

}  // namespace

double MemoWidget::ExactX(long position) const {
  // As Qt's field measures it: the row's text laid out by Qt, whose widths are the
  // ones the widget draws with, to the fraction of a pixel it rounds away.
  const long line = LineOf(position);
  const long y = YOf(position);
  long start = LineStart(line);
  if (wrapping_ && YOf(start) != y) start = std::max(start, PositionAt(0, y + TextHeight(line) / 2));
  const long end = LineEnd(line);
  if (position < start || end - start > kMostBytesMeasured) return static_cast<double>(widgetX(position));
  // The caret's place is asked for again at every paint: laid out once per change.
  const long left = XOf(start);
  const ExactPlace key{position, start, left, changes_, font().key()};
  if (exactPlace_.position == key.position && exactPlace_.rowStart == key.rowStart && exactPlace_.left == key.left &&
      exactPlace_.changes == key.changes && exactPlace_.font == key.font)
    return exactPlace_.x;
  const QString row = Range(start, end);
  QTextLayout layout(row, font());
  layout.beginLayout();
  QTextLine first = layout.createLine();
  layout.endLayout();
  const std::string_view t = Utf8();
  const int offset = static_cast<int>(memotext::Utf16Length(t.data() + start, static_cast<size_t>(position - start)));
  exactPlace_ = key;
  exactPlace_.x = static_cast<double>(left) + first.cursorToX(offset);
  return exactPlace_.x;
}

long MemoWidget::PositionAtX(double x, long y) const {
  const long near = PositionAt(std::lround(x), y);
  if (near < 0) return near;
  // The row at that height: the widget may answer with the place after a wrapped row's
  // end, which it draws at the next row's start.
  const long first = PositionAt(0, y);
  const long line = LineOf(first);
  const long rowY = YOf(first);
  long start = LineStart(line);
  if (wrapping_ && YOf(start) != rowY) start = std::max(start, PositionAt(0, rowY + TextHeight(line) / 2));
  const long end = LineEnd(line);
  if (near < start || end - start > kMostBytesMeasured) return near;
  const QString row = Range(start, end);
  QTextLayout layout(row, font());
  if (wrapping_) layout.setTextOption(QtFieldTextOption());
  layout.beginLayout();
  QTextLine shown = layout.createLine();
  if (wrapping_) {
    // The rest of the line too: beyond a row's end that is not the line's last, Qt's
    // field puts the caret before the spaces the row ends in.
    shown.setLineWidth(rowWidth());
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine())
      next.setLineWidth(rowWidth());
  }
  layout.endLayout();
  const int offset = shown.xToCursor(x - static_cast<double>(XOf(start)));
  const std::string_view t = Utf8();
  const long place =
      start + static_cast<long>(memotext::BytesOfUtf16(t.data() + start, static_cast<size_t>(end - start), offset));
  // Beyond the end of a wrapped row Qt's field puts the caret where the next row starts,
  // as the rows are the same (fitRows); a place further on belongs to another row of the
  // widget's: its answer stands.
  return YOf(place) == rowY || (place > start && YOf(PositionBefore(place)) == rowY) ? place : near;
}

long MemoWidget::ShownHeight() const {
  long height = contentsRect().height();
  if (horizontalScrollBar()->isVisible()) height -= horizontalScrollBar()->height();
  return height;
}

long MemoWidget::Rows() const {
  const long lineCount = SendScintilla(SCI_GETLINECOUNT);
  return SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lineCount - 1)) +
         SendScintilla(SCI_WRAPCOUNT, static_cast<unsigned long>(lineCount - 1));
}

long MemoWidget::FirstShownRow() const { return SendScintilla(SCI_GETFIRSTVISIBLELINE); }

void MemoWidget::ShowFromRow(long row) {
  if (row != SendScintilla(SCI_GETFIRSTVISIBLELINE))
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(row));
  fitTopMargin();
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event) {
  // A letter composed from a dead key and the next one, or from an input method, is
  // typed like any other.
  if (event->commitString().isEmpty()) {
    QsciScintillaBase::inputMethodEvent(event);
    return;
  }
  // As in Qt's field, such a letter starts an undo step of its own, and the letters
  // typed after it go on with that step.
  endStep();
  typeStep([&] { QsciScintillaBase::inputMethodEvent(event); });
}

void MemoWidget::focusInEvent(QFocusEvent* event) {
  QsciScintillaBase::focusInEvent(event);
  applyColours();
  showCaret();
}

void MemoWidget::focusOutEvent(QFocusEvent* event) {
  QsciScintillaBase::focusOutEvent(event);
  applyColours();
  caretBlink_.stop();
  autoScroll_.stop();
  caretOn_ = false;
  viewport()->update(caretShown_);
}

// ---- mouse ----

void MemoWidget::mousePressEvent(QMouseEvent* event) {
  keys_.Forget();
  QMouseEvent plain = plainMouse(event);
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    // The X primary selection pasted where the click landed, a paste like any other.
    // Where Qt's field pastes: at the nearest place, so right of a line at its end, and
    // below the last line at the end of the text.
    const long place = placeNear(event->position().toPoint());
    endStep();
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(place));
    pasteStep(QClipboard::Selection);
    event->accept();
    return;
  } else {
    if (event->button() == Qt::LeftButton) {
      // A press on the selection may start dragging it (the widget's drag and drop).
      const QPoint at = event->position().toPoint();
      const long place = PositionNear(at.x(), at.y());
      pressedOnSelection_ = !(event->modifiers() & Qt::ShiftModifier) && !SelectionEmpty() && place >= 0 &&
                            place >= SelectionStart() && place < SelectionEnd();
    }
    QsciScintillaBase::mousePressEvent(&plain);
    if (event->button() == Qt::LeftButton) snapToLetter(event->position().toPoint());
  }
  event->setAccepted(plain.isAccepted());
}

long MemoWidget::placeNear(QPoint at) const {
  const long length = SendScintilla(SCI_GETLENGTH);
  const long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(length));
  const long below = SendScintilla(SCI_POINTYFROMPOSITION, 0ul, length) + TextHeight(last);
  const long place = at.y() >= below ? length : PositionAt(at.x(), at.y());
  return outOfMarks(std::clamp(place, 0l, length), at.x());
}

long MemoWidget::outOfMarks(long position, int x) const {
  const long before = graphemeBoundary(position, false);
  const long after = graphemeBoundary(before, true);
  if (position == before || position == after || after <= before) return position;
  const long xBefore = SendScintilla(SCI_POINTXFROMPOSITION, 0ul, before);
  const long xAfter = SendScintilla(SCI_POINTXFROMPOSITION, 0ul, after);
  return std::abs(x - xBefore) <= std::abs(xAfter - x) ? before : after;
}

void MemoWidget::snapToLetter(QPoint at) {
  // The widget puts the caret between a letter and its marks where the click landed
  // there, and keeps the place it pressed at as the anchor of a drag; Qt's fields put
  // both before or after the whole letter, whichever is nearer.
  const long caret = CaretPosition(), anchor = AnchorPosition();
  const long place = outOfMarks(outOfHung(caret, at.y()), at.x());
  long from = anchor;
  if (anchor == caret) {
    pressedAt_ = anchor;
    pressedSnap_ = place;
    from = place;
  } else if (anchor == pressedAt_) {
    from = pressedSnap_;
  }
  if (from != anchor || place != caret) Select(from, place);
}

void MemoWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  QMouseEvent plain = plainMouse(event);
  QsciScintillaBase::mouseDoubleClickEvent(&plain);
  event->setAccepted(plain.isAccepted());
  if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier)) return;
  pressedAt_ = -1;
  // The word as Qt's fields take it: from the place nearest the click, by Qt's own
  // rules for the word under the cursor, on the text around it.
  const QPoint at = event->position().toPoint();
  const long place = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), at.y());
  if (place < 0) return;
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(place));
  const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  if (lineEnd == lineStart) return;
  const std::string_view t = Utf8();
  const auto leading = [&](long p) {
    while (p > lineStart && (static_cast<unsigned char>(t[static_cast<size_t>(p)]) & 0xC0) == 0x80) --p;
    return p;
  };
  const long start = leading(std::max(lineStart, place - kBoundarySpan));
  const long end = lineEnd - place > kBoundarySpan ? leading(place + kBoundarySpan) : lineEnd;
  const char* from = t.data() + start;
  QTextDocument piece(Range(start, end));
  QTextCursor word(&piece);
  word.setPosition(static_cast<int>(memotext::Utf16Length(from, static_cast<size_t>(place - start))));
  word.select(QTextCursor::WordUnderCursor);
  const auto bytes = [&](int offset) {
    return start + static_cast<long>(memotext::BytesOfUtf16(from, static_cast<size_t>(end - start), offset));
  };
  Select(bytes(word.anchor()), bytes(word.position()));
}

void MemoWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QRect shown = viewport()->rect();
  if (!(event->buttons() & Qt::LeftButton) || shown.contains(at) || pressedOnSelection_) {
    autoScroll_.stop();
    QMouseEvent plain = plainMouse(event);
    QsciScintillaBase::mouseMoveEvent(&plain);
    if (event->buttons() & Qt::LeftButton) snapToLetter(at);
    event->setAccepted(plain.isAccepted());
    return;
  }
  // Selecting past the edge: the widget sees the pointer at the edge (its own
  // scrolling, a line at a time, never starts); the selection reaches the place under
  // the pointer, and the field scrolls as Qt's field does (ScrollTowardsPointer).
  const QPoint edge(std::clamp(at.x(), shown.left(), shown.right()), std::clamp(at.y(), shown.top(), shown.bottom()));
  QMouseEvent plain(event->type(), QPointF(edge), event->scenePosition(), event->globalPosition(), event->button(),
                    event->buttons(), event->modifiers() & Qt::ShiftModifier, event->pointingDevice());
  QsciScintillaBase::mouseMoveEvent(&plain);
  event->setAccepted(plain.isAccepted());
  selectTo(at);
  if (!autoScroll_.isActive()) autoScroll_.start(AutoScrollInterval(0), this);
}

void MemoWidget::selectTo(QPoint at) {
  // The anchor stays; the caret goes to the place under the pointer without scrolling
  // there, as in Qt's field.
  const long place = outOfMarks(PositionAt(at.x(), at.y()), at.x());
  if (place != CaretPosition()) SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(place));
}

void MemoWidget::ScrollTowardsPointer(QPoint at) {
  // What Qt's field does each time: the selection follows the pointer, then the field
  // scrolls a line towards it, again the sooner the farther the pointer is.
  const QRect shown = viewport()->rect();
  selectTo(at);
  const int down = std::max(at.y() - shown.top(), shown.bottom() - at.y()) - shown.height();
  const int across = std::max(at.x() - shown.left(), shown.right() - at.x()) - shown.width();
  const int beyond = std::max(down, across);
  if (beyond < 0) return;
  autoScroll_.start(AutoScrollInterval(beyond), this);
  if (down > 0) SendScintilla(SCI_LINESCROLL, 0ul, at.y() < shown.center().y() ? -1l : 1l);
  if (across > 0 && sideways_)
    SendScintilla(SCI_LINESCROLL, static_cast<unsigned long>(at.x() < shown.center().x() ? -1l : 1l), 0l);
  selectTo(at);
}

void MemoWidget::mouseReleaseEvent(QMouseEvent* event) {
  autoScroll_.stop();
  QMouseEvent plain = plainMouse(event);
  QsciScintillaBase::mouseReleaseEvent(&plain);
  if (event->button() == Qt::LeftButton) snapToLetter(event->position().toPoint());
  event->setAccepted(plain.isAccepted());
}

// ---- clipboard ----

QMimeData* MemoWidget::toMimeData(const QByteArray& text, bool) const {
  // The widget hands over its selection with each NUL made a space; Qt's fields copy
  // the text as it is.
  const long start = SelectionStart(), end = SelectionEnd();
  if (end - start == text.size() && text.contains(' ')) {
    const std::string_view selected = Utf8Range(start, end);
    return new Utf8MimeData(QByteArray(selected.data(), static_cast<qsizetype>(selected.size())));
  }
  return new Utf8MimeData(text);
}

QByteArray MemoWidget::fromMimeData(const QMimeData* source, bool& rectangular) const {
  rectangular = false;
  return memotext::UnicodeToUtf8Lines(source->text());
}

void MemoWidget::dragMoveEvent(QDragMoveEvent* event) {
  QsciScintillaBase::dragMoveEvent(event);
  showDropAt(event->isAccepted() ? placeNear(event->position().toPoint()) : -1);
}

void MemoWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  QsciScintillaBase::dragLeaveEvent(event);
  showDropAt(-1);
}

void MemoWidget::showDropAt(long place) {
  // The widget's own mark of the drop's place is its caret, which is not drawn.
  if (place == dropAt_) return;
  viewport()->update(dropCaret_);
  dropAt_ = place;
  dropCaret_ = place >= 0 ? caretRectAt(place) : QRect();
  viewport()->update(dropCaret_);
}

void MemoWidget::dropEvent(QDropEvent* event) {
  showDropAt(-1);
  // As in Qt's field: the text goes in at the place nearest the drop, and text moved
  // within the field leaves where it was, in one undo step; the caret ends after the
  // text, nothing selected.
  if (!event->mimeData() || !canInsertFromMimeData(event->mimeData())) {
    event->ignore();
    return;
  }
  long place = placeNear(event->position().toPoint());
  const bool moved = event->source() == this && event->dropAction() == Qt::MoveAction && !SelectionEmpty();
  QByteArray text;
  if (event->source() == this && !SelectionEmpty()) {
    const std::string_view selected = Utf8Range(SelectionStart(), SelectionEnd());
    text = QByteArray(selected.data(), static_cast<qsizetype>(selected.size()));
  } else {
    bool rectangular = false;
    text = fromMimeData(event->mimeData(), rectangular);
  }
  beginStep();
  // Undone, the caret goes back where the text was dropped, as in Qt's field.
  SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(place), 0l);
  if (moved) {
    const long start = SelectionStart(), end = SelectionEnd();
    if (place >= end)
      place -= end - start;
    else if (place > start)
      place = start;
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
  }
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(place), place);
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.constData());
  endStep();
  GoTo(place + static_cast<long>(text.size()));
  event->acceptProposedAction();
}

// ---- context menu ----

QMenu* MemoWidget::CreateContextMenu() {
  // The texts of Qt's own text fields, so that the translation Qt was given (Czech
  // here) names them; with the shortcuts beside them, as there.
  auto* menu = new QMenu(this);
  const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
  auto add = [&](const char* objectName, const char* text, QKeySequence::StandardKey key, bool enabled, auto run) {
    QString label = QCoreApplication::translate("QWidgetTextControl", text);
    if (showKeys && key != QKeySequence::UnknownKey)
      label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* a = menu->addAction(label);
    a->setObjectName(QLatin1String(objectName));
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, run);
  };
  const bool selection = !SendScintilla(SCI_GETSELECTIONEMPTY);
  add("edit-undo", "&Undo", QKeySequence::Undo, SendScintilla(SCI_CANUNDO) != 0, [this] { Undo(); });
  add("edit-redo", "&Redo", QKeySequence::Redo, SendScintilla(SCI_CANREDO) != 0, [this] { Redo(); });
  menu->addSeparator();
  add("edit-cut", "Cu&t", QKeySequence::Cut, selection, [this] { singleStep(SCI_CUT); });
  add("edit-copy", "&Copy", QKeySequence::Copy, selection, [this] { SendScintilla(SCI_COPY); });
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  add("edit-paste", "&Paste", QKeySequence::Paste, clipboard && canInsertFromMimeData(clipboard),
      [this] { pasteStep(QClipboard::Clipboard); });
  add("edit-delete", "Delete", QKeySequence::UnknownKey, selection, [this] { singleStep(SCI_CLEAR); });
  menu->addSeparator();
  add("select-all", "Select All", QKeySequence::SelectAll, SendScintilla(SCI_GETLENGTH) > 0, [this] { SelectAll(); });
  return menu;
}

void MemoWidget::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const long caret = CaretPosition();
    at = viewport()->mapToGlobal(QPoint(
        static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0ul, caret)),
        static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0ul, caret) + SendScintilla(SCI_TEXTHEIGHT, 0ul))));
  }
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
  event->accept();
}

// ---- what a screen reader hears ----

void MemoWidget::onModified(int position, int type, int length) {
  SettleChange();  // the change reported before is complete by now
  ++changes_;
  if (recordingRedo_ && (type & SC_PERFORMED_REDO) && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
    redone_.Add(position, length, (type & SC_MOD_BEFOREINSERT) != 0);
  if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
    // The bytes after the change stay as they are, at the end of the text.
    const long after = TextLength() - position - ((type & SC_MOD_BEFOREDELETE) ? length : 0);
    changedFrom_ = std::min<long>(changedFrom_, position);
    unchangedAtEnd_ = std::min(unchangedAtEnd_, after);
  }
  // Undo and redo bring back lines that were there before, all of them measured when
  // they first came in (the widest width seen is never lowered).
  const bool fitted = (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) != 0;
  if (type & SC_MOD_BEFOREDELETE) {
    if (ScreenReaderListening()) {
      QAccessibleTextRemoveEvent ev(this, static_cast<int>(OffsetOf(position)), Range(position, position + length));
      TellScreenReader(&ev);
    }
    pending_ = {position, 0, false, fitted};  // the two lines a deleted break joins
  } else if (type & SC_MOD_BEFOREINSERT) {
    pending_ = {position, length, true, fitted};
  }
}

void MemoWidget::onUpdateUi(int updated) {
  // Scrolled by the mouse or the scroll bar, perhaps while painting: the margin
  // follows once the paint is over.
  if ((updated & SC_UPDATE_V_SCROLL) &&
      viewportMargins().top() != (SendScintilla(SCI_GETFIRSTVISIBLELINE) == 0 ? kTextMargin - raised_ : 0))
    QMetaObject::invokeMethod(
        this, [this] { fitTopMargin(); }, Qt::QueuedConnection);
  // The caret shown again wherever it went; the widget scrolls what it has drawn, the
  // caret with it.
  if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) {
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE), across = SendScintilla(SCI_GETXOFFSET);
    caretShown_.translate(static_cast<int>(shownAcross_ - across),
                          static_cast<int>((shownFirst_ - first) * TextHeight(0)));
    shownFirst_ = first;
    shownAcross_ = across;
  }
  if (updated & (SC_UPDATE_CONTENT | SC_UPDATE_SELECTION | SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) showCaret();
  // Scrolling alone moves neither the text nor the caret.
  if (!ScreenReaderListening() || !(updated & (SC_UPDATE_CONTENT | SC_UPDATE_SELECTION))) return;
  SettleChange();
  const qsizetype caret = OffsetOf(CaretPosition());
  const bool selection = !SendScintilla(SCI_GETSELECTIONEMPTY);
  if (selection || hadSelection_) {
    const long s = SendScintilla(SCI_GETSELECTIONSTART), e = SendScintilla(SCI_GETSELECTIONEND);
    const std::string_view t = Utf8();
    const qsizetype start = OffsetOf(s), end = start + memotext::Utf16Length(t.data() + s, static_cast<size_t>(e - s));
    QAccessibleTextSelectionEvent ev(this, static_cast<int>(start), static_cast<int>(end));
    ev.setCursorPosition(static_cast<int>(caret));
    TellScreenReader(&ev);
  }
  hadSelection_ = selection;
  if (caret != caretOffset_) {
    caretOffset_ = caret;
    QAccessibleTextCursorEvent ev(this, static_cast<int>(caret));
    TellScreenReader(&ev);
  }
}

}  // namespace vcl
