#include "platform/vcl/detail/MemoWidget.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vcl/Memo.h"
#include "platform/vcl/detail/MemoAccessible.h"
#include "platform/vcl/detail/MemoText.h"

namespace vcl {
namespace {

using S = QsciScintillaBase;

// A key of the platform's text fields and the widget command that does the same.
struct StandardKey {
  QKeySequence::StandardKey key;
  unsigned command;
};

// In the order Qt's own text field tries them, so that where two bindings share keys
// the same one wins. Home and End keep to the line as it is shown, like Qt's.
constexpr StandardKey kStandardKeys[] = {
    {QKeySequence::Undo, S::SCI_UNDO},
    {QKeySequence::Redo, S::SCI_REDO},
    {QKeySequence::Cut, S::SCI_CUT},
    {QKeySequence::Copy, S::SCI_COPY},
    {QKeySequence::Paste, S::SCI_PASTE},
    {QKeySequence::SelectAll, S::SCI_SELECTALL},
    {QKeySequence::MoveToNextChar, S::SCI_CHARRIGHT},
    {QKeySequence::MoveToPreviousChar, S::SCI_CHARLEFT},
    {QKeySequence::SelectNextChar, S::SCI_CHARRIGHTEXTEND},
    {QKeySequence::SelectPreviousChar, S::SCI_CHARLEFTEXTEND},
    {QKeySequence::MoveToNextWord, S::SCI_WORDRIGHT},
    {QKeySequence::MoveToPreviousWord, S::SCI_WORDLEFT},
    {QKeySequence::SelectNextWord, S::SCI_WORDRIGHTEXTEND},
    {QKeySequence::SelectPreviousWord, S::SCI_WORDLEFTEXTEND},
    {QKeySequence::MoveToNextLine, S::SCI_LINEDOWN},
    {QKeySequence::MoveToPreviousLine, S::SCI_LINEUP},
    {QKeySequence::SelectNextLine, S::SCI_LINEDOWNEXTEND},
    {QKeySequence::SelectPreviousLine, S::SCI_LINEUPEXTEND},
    {QKeySequence::MoveToStartOfLine, S::SCI_HOMEDISPLAY},
    {QKeySequence::MoveToEndOfLine, S::SCI_LINEENDDISPLAY},
    {QKeySequence::SelectStartOfLine, S::SCI_HOMEDISPLAYEXTEND},
    {QKeySequence::SelectEndOfLine, S::SCI_LINEENDDISPLAYEXTEND},
    {QKeySequence::MoveToStartOfBlock, S::SCI_HOME},
    {QKeySequence::MoveToEndOfBlock, S::SCI_LINEEND},
    {QKeySequence::SelectStartOfBlock, S::SCI_HOMEEXTEND},
    {QKeySequence::SelectEndOfBlock, S::SCI_LINEENDEXTEND},
    {QKeySequence::MoveToStartOfDocument, S::SCI_DOCUMENTSTART},
    {QKeySequence::MoveToEndOfDocument, S::SCI_DOCUMENTEND},
    {QKeySequence::SelectStartOfDocument, S::SCI_DOCUMENTSTARTEXTEND},
    {QKeySequence::SelectEndOfDocument, S::SCI_DOCUMENTENDEXTEND},
    {QKeySequence::MoveToNextPage, S::SCI_PAGEDOWN},
    {QKeySequence::MoveToPreviousPage, S::SCI_PAGEUP},
    {QKeySequence::SelectNextPage, S::SCI_PAGEDOWNEXTEND},
    {QKeySequence::SelectPreviousPage, S::SCI_PAGEUPEXTEND},
    {QKeySequence::Delete, S::SCI_CLEAR},
    {QKeySequence::DeleteEndOfWord, S::SCI_DELWORDRIGHT},
    {QKeySequence::DeleteStartOfWord, S::SCI_DELWORDLEFT},
    {QKeySequence::DeleteEndOfLine, S::SCI_DELLINERIGHT},
    {QKeySequence::InsertParagraphSeparator, S::SCI_NEWLINE},
    {QKeySequence::InsertLineSeparator, S::SCI_NEWLINE},
};

// What Qt's text fields take as typed text: not with Ctrl (or Ctrl+Shift) alone, which
// make shortcuts; printable characters, private-use ones and formatting marks.
bool isTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
  if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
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
    return QString::fromUtf8(utf8_);
  }

 private:
  QByteArray utf8_;
};

// As far from the frame as the text of Qt's own fields: the margin of their document.
constexpr int kTextMargin = 4;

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

  // A document without style bytes: the text takes one byte per byte, nothing more.
  const long doc = SendScintilla(SCI_CREATEDOCUMENT, 0ul, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
  SendScintilla(SCI_SETDOCPOINTER, 0ul, reinterpret_cast<void*>(doc));
  SendScintilla(SCI_RELEASEDOCUMENT, 0ul, reinterpret_cast<void*>(doc));

  SendScintilla(SCI_SETCODEPAGE, static_cast<long>(SC_CP_UTF8));
  SendScintilla(SCI_SETEOLMODE, static_cast<long>(SC_EOL_LF));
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
  SendScintilla(SCI_SETCARETPERIOD, static_cast<long>(QGuiApplication::styleHints()->cursorFlashTime() / 2));
  // Only the keys of a plain text field: keyPressEvent maps the platform's bindings.
  SendScintilla(SCI_CLEARALLCMDKEYS);
  // Only the moments before a change are reported. Scintilla's own reports of a change
  // made the Qt binding count the characters from the start of the text every time,
  // whether a screen reader listened or not.
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
  applyFont();

  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
            onModified(position, type, length);
          });
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) { onUpdateUi(updated); });
}

std::string_view MemoWidget::Utf8() const {
  const auto* p = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return {p, static_cast<size_t>(SendScintilla(SCI_GETLENGTH))};
}

void MemoWidget::ReplaceAll(std::string_view utf8, double widest) {
  SettleChange();
  endStep();
  SendScintilla(SCI_SETUNDOCOLLECTION, 0l);
  SendScintilla(SCI_CLEARALL);
  pending_ = {};
  // Wrapping is decided before the text goes in, so that it is not wrapped in vain.
  widest_ = widest;
  setWrapping(false);
  fitLines(static_cast<long>(std::count(utf8.begin(), utf8.end(), '\n')) + 1);
  SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
  // Measured already; kept only to tell a listening screen reader of the insertion.
  if (ScreenReaderListening())
    pending_.fitted = true;
  else
    pending_ = {};
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETUNDOCOLLECTION, 1l);
  SendScintilla(SCI_SETSAVEPOINT);
  SendScintilla(SCI_GOTOPOS, 0l);
  fitTopMargin();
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
  const auto* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
  return p ? QString::fromUtf8(p, end - start) : QString();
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

void MemoWidget::Select(long anchor, long caret) { SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret); }

void MemoWidget::SelectAll() {
  // The view stays where it is, as in Qt's fields (a caret moved by SCI_SETSEL would
  // scroll to the end).
  SendScintilla(SCI_SETANCHOR, 0ul);
  SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)));
}

void MemoWidget::Replace(long start, long end, const QByteArray& utf8) {
  beginStep();
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
  endStep();
}

// ---- looks ----

void MemoWidget::applyFont() {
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
  SendScintilla(SCI_SETEXTRAASCENT, static_cast<long>(raised_));
  SendScintilla(SCI_SETEXTRADESCENT, 0l);
  const long extra = static_cast<long>(std::ceil(metrics.lineSpacing())) - SendScintilla(SCI_TEXTHEIGHT, 0ul);
  SendScintilla(SCI_SETEXTRADESCENT, std::max(extra, -static_cast<long>(raised_)));
  fitTopMargin();
  widths_ = std::make_unique<LineWidths>(f);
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
    case QEvent::FontChange:
      applyFont();
      break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
      applyColours();
      break;
    default:
      break;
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
  wrapping_ = on;
  SendScintilla(SCI_SETWRAPMODE, static_cast<long>(on ? SC_WRAP_WORD : SC_WRAP_NONE));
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
    const auto* p = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    if (p) wrapIfWider(widths_->Widest(std::string_view(p, static_cast<size_t>(to - from))));
  } else {
    fitLines(SendScintilla(SCI_GETLINECOUNT));  // the change may have made the text too long to wrap
  }
  if (c.inserted && ScreenReaderListening()) {
    QAccessibleTextInsertEvent ev(this, static_cast<int>(OffsetOf(c.at)), Range(c.at, c.at + c.length));
    TellScreenReader(&ev);
  }
}

void MemoWidget::paintEvent(QPaintEvent* event) {
  SettleChange();
  QsciScintillaBase::paintEvent(event);
}

void MemoWidget::resizeEvent(QResizeEvent* event) {
  QsciScintillaBase::resizeEvent(event);
  if (!wrapping_) wrapIfWider(0);
}

// ---- keyboard ----

bool MemoWidget::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab move the focus; the base class would type a tab.
  return QAbstractScrollArea::focusNextPrevChild(next);
}

namespace {

bool isVertical(QKeySequence::StandardKey key) {
  switch (key) {
    case QKeySequence::MoveToNextLine:
    case QKeySequence::MoveToPreviousLine:
    case QKeySequence::SelectNextLine:
    case QKeySequence::SelectPreviousLine:
    case QKeySequence::MoveToNextPage:
    case QKeySequence::MoveToPreviousPage:
    case QKeySequence::SelectNextPage:
    case QKeySequence::SelectPreviousPage:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MemoWidget::runStandardKey(QKeyEvent* event) {
  for (const StandardKey& k : kStandardKeys) {
    if (!event->matches(k.key)) continue;
    const bool page = k.key == QKeySequence::MoveToNextPage || k.key == QKeySequence::MoveToPreviousPage ||
                      k.key == QKeySequence::SelectNextPage || k.key == QKeySequence::SelectPreviousPage;
    if (!page) pageAt_ = -1;
    unsigned command = k.command;
    const bool selection = !SendScintilla(SCI_GETSELECTIONEMPTY);
    const long caret = CaretPosition(), anchor = AnchorPosition();
    const long lineHeight = SendScintilla(SCI_TEXTHEIGHT, 0ul);
    switch (k.key) {
      case QKeySequence::Undo:
      case QKeySequence::Redo:
        endStep();
        SendScintilla(command);
        stickyX_ = -1;
        return true;
      case QKeySequence::Paste:
        pasteStep(QClipboard::Clipboard);
        stickyX_ = -1;
        return true;
      case QKeySequence::Delete:
        deleteStep();
        stickyX_ = -1;
        return true;
      case QKeySequence::SelectAll:
        SelectAll();
        stickyX_ = -1;
        return true;
      case QKeySequence::MoveToNextPage:
      case QKeySequence::MoveToPreviousPage:
      case QKeySequence::SelectNextPage:
      case QKeySequence::SelectPreviousPage:
        movePage(k.key == QKeySequence::MoveToNextPage || k.key == QKeySequence::SelectNextPage,
                 k.key == QKeySequence::SelectNextPage || k.key == QKeySequence::SelectPreviousPage);
        return true;
      case QKeySequence::MoveToNextChar:
      case QKeySequence::MoveToPreviousChar:
        // A selection collapses to its end as before; the caret alone moves by a whole
        // letter with its marks.
        if (selection) break;
        [[fallthrough]];
      case QKeySequence::SelectNextChar:
      case QKeySequence::SelectPreviousChar: {
        const bool forward = k.key == QKeySequence::MoveToNextChar || k.key == QKeySequence::SelectNextChar;
        const bool extend = k.key == QKeySequence::SelectNextChar || k.key == QKeySequence::SelectPreviousChar;
        const long to = graphemeBoundary(caret, forward);
        Select(extend ? anchor : to, to);
        SendScintilla(SCI_SCROLLCARET);
        SendScintilla(SCI_CHOOSECARETX);
        stickyX_ = -1;
        return true;
      }
      case QKeySequence::DeleteEndOfWord:
      case QKeySequence::DeleteStartOfWord:
      case QKeySequence::DeleteEndOfLine:
        if (selection) command = SCI_CLEAR;  // a selection goes first, as in Qt's fields
        singleStep(command);
        stickyX_ = -1;
        return true;
      case QKeySequence::Cut:
      case QKeySequence::InsertParagraphSeparator:
      case QKeySequence::InsertLineSeparator:
        singleStep(command);
        stickyX_ = -1;
        return true;
      case QKeySequence::SelectPreviousLine:
      case QKeySequence::SelectNextLine: {
        // On the first or last line shown, Qt's fields select to the start or the end.
        const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0ul, caret);
        const long top = SendScintilla(SCI_POINTYFROMPOSITION, 0ul, 0l);
        const long bottom = SendScintilla(SCI_POINTYFROMPOSITION, 0ul, SendScintilla(SCI_GETLENGTH));
        if (k.key == QKeySequence::SelectPreviousLine && y - top < lineHeight) command = SCI_DOCUMENTSTARTEXTEND;
        if (k.key == QKeySequence::SelectNextLine && bottom - y < lineHeight) command = SCI_DOCUMENTENDEXTEND;
        break;
      }
      default:
        break;
    }
    const bool vertical = isVertical(k.key) && command != SCI_DOCUMENTSTARTEXTEND && command != SCI_DOCUMENTENDEXTEND;
    // Going up and down keeps to the place in the line where it began, through
    // shorter lines, as in Qt's fields; Scintilla's own memory of it is not kept.
    if (vertical && (stickyX_ < 0 || caret != stickyAt_))
      stickyX_ = SendScintilla(SCI_POINTXFROMPOSITION, 0ul, caret);
    SendScintilla(command);
    if (vertical) {
      const long moved = CaretPosition();
      const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0ul, moved) + lineHeight / 2;
      const long place = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(stickyX_), y);
      if (place >= 0 && place != moved) {
        const bool extending = k.key == QKeySequence::SelectNextLine || k.key == QKeySequence::SelectPreviousLine;
        Select(extending ? anchor : place, place);
        SendScintilla(SCI_SCROLLCARET);
      }
      stickyAt_ = CaretPosition();
    } else {
      stickyX_ = -1;
    }
    return true;
  }
  stickyX_ = -1;
  pageAt_ = -1;
  return false;
}

void MemoWidget::movePage(bool down, bool extend) {
  // As Qt's field, which shows its first line 4 pixels down (its document's margin)
  // and the others from the top: PageDown makes the first line not shown whole the
  // top one, PageUp goes back as many lines as the field's height holds, and the caret
  // keeps the height on the screen where a run of page keys began (at least a line
  // further, at the column where going up and down began); with the last line in view
  // already PageDown goes to the last line, at the top PageUp to the first.
  const long caret = CaretPosition(), anchor = AnchorPosition();
  const long lh = std::max(1l, SendScintilla(SCI_TEXTHEIGHT, 0ul));
  long height = contentsRect().height();
  if (horizontalScrollBar()->isVisible()) height -= horizontalScrollBar()->height();
  const long lineCount = SendScintilla(SCI_GETLINECOUNT);
  const long total = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lineCount - 1)) +
                     SendScintilla(SCI_WRAPCOUNT, static_cast<unsigned long>(lineCount - 1));
  const auto offsetTop = [](long first) { return first == 0 ? static_cast<long>(kTextMargin) : 0l; };  // Qt's
  const auto floorDiv = [](long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  if (stickyX_ < 0 || caret != stickyAt_) stickyX_ = SendScintilla(SCI_POINTXFROMPOSITION, 0ul, caret);
  const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  const long row = floorDiv(SendScintilla(SCI_POINTYFROMPOSITION, 0ul, caret), lh);
  const long line = first + row;  // the caret's line as shown
  if (caret != pageAt_) pageY_ = offsetTop(first) + row * lh;
  long newFirst = first, target = line;
  if (down) {
    const long whole = std::max(1l, (height - offsetTop(first)) / lh);
    if (first + whole >= total) {
      target = total - 1;
    } else {
      // No further than Qt's field scrolls: the lines that fit below its margin.
      newFirst = std::min(first + whole, std::max(0l, total - (height - kTextMargin - 1) / lh));
      const long rise = pageY_ - offsetTop(newFirst);
      target = std::min(total - 1, std::max(line + 1, newFirst + (rise + lh - 1) / lh));
    }
  } else if (first == 0) {
    target = 0;
  } else {
    newFirst = std::max(0l, first - std::max(1l, height / lh));
    target = std::max(0l, std::min(line - 1, newFirst + floorDiv(pageY_ - offsetTop(newFirst), lh)));
  }
  if (newFirst != first) SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(newFirst));
  fitTopMargin();
  const long shownFirst = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  long place = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(stickyX_),
                             (target - shownFirst) * lh + lh / 2);
  if (place < 0) place = caret;
  Select(extend ? anchor : place, place);
  SendScintilla(SCI_SCROLLCARET);
  stickyAt_ = pageAt_ = CaretPosition();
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
  if (to < 0) return SendScintilla(forward ? SCI_POSITIONAFTER : SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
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
  const bool goesOn = stepKind_ == StepKind::Typing && SendScintilla(SCI_GETSELECTIONEMPTY) && CaretPosition() == stepAt_;
  if (!goesOn) beginStep();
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
      (caret < SendScintilla(SCI_GETLENGTH) && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret)) == '\n')) {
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
  keyPress(event);
  fitTopMargin();
}

void MemoWidget::keyPress(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      event->ignore();  // a modifier alone moves nothing, and the caret's memories stay
      return;
    default:
      break;
  }
  if (runStandardKey(event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    backspaceStep();
    event->accept();
    return;
  }
  if (isTypedText(event)) {
    if (event->text().at(0).isPrint()) {
      // No key is bound there any more: it types the text.
      typeStep([&] { QsciScintillaBase::keyPressEvent(event); });
    } else {
      // A character beyond 16 bits, a private-use one: the base class would drop it.
      typeStep([&] { SendScintilla(SCI_REPLACESEL, memotext::UnicodeToUtf8Lines(event->text()).constData()); });
      event->accept();
    }
    return;
  }
  event->ignore();
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event) {
  // A letter composed from a dead key and the next one, or from an input method, is
  // typed like any other.
  if (event->commitString().isEmpty()) {
    QsciScintillaBase::inputMethodEvent(event);
    return;
  }
  typeStep([&] { QsciScintillaBase::inputMethodEvent(event); });
}

void MemoWidget::focusInEvent(QFocusEvent* event) {
  QsciScintillaBase::focusInEvent(event);
  applyColours();
}

void MemoWidget::focusOutEvent(QFocusEvent* event) {
  QsciScintillaBase::focusOutEvent(event);
  applyColours();
}

// ---- mouse ----

void MemoWidget::mousePressEvent(QMouseEvent* event) {
  pageAt_ = -1;
  QMouseEvent plain = plainMouse(event);
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    // The X primary selection pasted where the click landed, a paste like any other.
    const QPoint at = event->position().toPoint();
    const long place = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()), at.y());
    if (place >= 0 || SendScintilla(SCI_GETLENGTH) == 0) {
      if (place >= 0) SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(place));
      pasteStep(QClipboard::Selection);
    }
    event->accept();
    return;
  } else {
    QsciScintillaBase::mousePressEvent(&plain);
    if (event->button() == Qt::LeftButton) snapToLetter(event->position().toPoint());
  }
  event->setAccepted(plain.isAccepted());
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
  const long place = outOfMarks(caret, at.x());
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
  QMouseEvent plain = plainMouse(event);
  QsciScintillaBase::mouseMoveEvent(&plain);
  if (event->buttons() & Qt::LeftButton) snapToLetter(event->position().toPoint());
  event->setAccepted(plain.isAccepted());
}

void MemoWidget::mouseReleaseEvent(QMouseEvent* event) {
  QMouseEvent plain = plainMouse(event);
  QsciScintillaBase::mouseReleaseEvent(&plain);
  if (event->button() == Qt::LeftButton) snapToLetter(event->position().toPoint());
  event->setAccepted(plain.isAccepted());
}

// ---- clipboard ----

QMimeData* MemoWidget::toMimeData(const QByteArray& text, bool) const { return new Utf8MimeData(text); }

QByteArray MemoWidget::fromMimeData(const QMimeData* source, bool& rectangular) const {
  rectangular = false;
  return memotext::UnicodeToUtf8Lines(source->text());
}

void MemoWidget::dropEvent(QDropEvent* event) {
  beginStep();
  QsciScintillaBase::dropEvent(event);
  endStep();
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
  add("edit-undo", "&Undo", QKeySequence::Undo, SendScintilla(SCI_CANUNDO) != 0, [this] {
    endStep();
    SendScintilla(SCI_UNDO);
  });
  add("edit-redo", "&Redo", QKeySequence::Redo, SendScintilla(SCI_CANREDO) != 0, [this] {
    endStep();
    SendScintilla(SCI_REDO);
  });
  menu->addSeparator();
  add("edit-cut", "Cu&t", QKeySequence::Cut, selection, [this] { singleStep(SCI_CUT); });
  add("edit-copy", "&Copy", QKeySequence::Copy, selection, [this] { SendScintilla(SCI_COPY); });
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  add("edit-paste", "&Paste", QKeySequence::Paste, clipboard && canInsertFromMimeData(clipboard),
      [this] { pasteStep(QClipboard::Clipboard); });
  add("edit-delete", "Delete", QKeySequence::UnknownKey, selection, [this] { singleStep(SCI_CLEAR); });
  menu->addSeparator();
  add("select-all", "Select All", QKeySequence::SelectAll, SendScintilla(SCI_GETLENGTH) > 0,
      [this] { SelectAll(); });
  return menu;
}

void MemoWidget::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const long caret = CaretPosition();
    at = viewport()->mapToGlobal(QPoint(static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0ul, caret)),
                                        static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0ul, caret) +
                                                         SendScintilla(SCI_TEXTHEIGHT, 0ul))));
  }
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
  event->accept();
}

// ---- what a screen reader hears ----

void MemoWidget::onModified(int position, int type, int length) {
  SettleChange();  // the change reported before is complete by now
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
    QMetaObject::invokeMethod(this, [this] { fitTopMargin(); }, Qt::QueuedConnection);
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
