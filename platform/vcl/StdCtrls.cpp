#include "platform/vcl/StdCtrls.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QKeySequence>
#include <QRegularExpression>
#include <limits>

#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/detail/Palette.h"

namespace vcl {
namespace {

constexpr const char* kNamedAfterGroup = "vclNamedAfterGroup";

// Captions show "&" as it is: no control of ours has a keyboard mnemonic.
QString captionText(const String& caption) {
  return rtl::ToQString(caption).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

String fromCaptionText(const QString& text) {
  return rtl::FromQString(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// The colour of an enabled control; a disabled one keeps the greyed look of the style.
void setRole(QWidget* w, QPalette::ColorRole role, const TColor& color) {
  QPalette p = w->palette();
  const QColor c = ToQColor(color, QApplication::palette());
  p.setColor(QPalette::Active, role, c);
  p.setColor(QPalette::Inactive, role, c);
  w->setPalette(p);
}

// A label as screen readers see it: static text named by its text, with the
// labelled-by and label-for relations between a value and its caption.
constexpr const char* kLabel = "vclLabel";
constexpr const char* kLabelledBy = "vclLabelledBy";  // the caption of a value
constexpr const char* kLabelFor = "vclLabelFor";      // the values of a caption

class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto related = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label)
      if (auto* caption = widget()->property(kLabelledBy).value<QObject*>())
        related.append({QAccessible::queryAccessibleInterface(caption), QAccessible::Label});
    if (match & QAccessible::Labelled)
      for (const QVariant& value : widget()->property(kLabelFor).toList())
        related.append({QAccessible::queryAccessibleInterface(value.value<QObject*>()), QAccessible::Labelled});
    return related;
  }
};

// Asked for every object a screen reader meets; answers for our labels and leaves every
// other object to Qt. A label's interface is made once, maybe while it is being built,
// so the relations are looked up when asked for.
QAccessibleInterface* accessibleLabel(const QString& className, QObject* object) {
  if (className != QLatin1String("QLabel") || !object->property(kLabel).toBool()) return nullptr;
  return new LabelAccessible(static_cast<QLabel*>(object));
}

class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The label's colour follows the palette it inherits; a click runs the label's OnClick.
class LabelWidget : public QLabel {
 public:
  LabelWidget(QWidget* parent, TLabel& label) : QLabel(parent), label_(label) {}
  void ApplyFontColor();
  QPointer<QWidget> focusControl;  // the field this label names

 protected:
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TLabel& label_;
  bool pressed_ = false;
};

class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

template <class Widget>
Widget& widgetOf(const TControl& control) {
  return static_cast<Widget&>(QtAccess::Widget(control));
}

}  // namespace

void NameAfterGroup(QWidget* field) {
  if (auto* group = qobject_cast<QGroupBox*>(field->parentWidget())) {
    field->setProperty(kNamedAfterGroup, true);
    field->setAccessibleName(QString(group->title()).replace(QStringLiteral("&&"), QStringLiteral("&")));
  }
}

void SetAccessibleName(TControl* control, const String& name) {
  QWidget& widget = QtAccess::Widget(*control);
  widget.setProperty(kNamedAfterGroup, false);
  widget.setAccessibleName(rtl::ToQString(name));
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TWinControl* parent, int left, int top, int width, int height, const String& caption)
    : TWinControl(parent, new GroupBoxWidget(QtAccess::Parent(parent))) {
  QtAccess::Widget(*this).setGeometry(left, top, width, height);
  SetCaption(caption);
}

void TGroupBox::SetCaption(const String& caption) {
  auto& box = widgetOf<QGroupBox>(*this);
  box.setTitle(captionText(caption));
  box.setAccessibleName(rtl::ToQString(caption));
  for (QObject* child : box.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && w->property(kNamedAfterGroup).toBool()) w->setAccessibleName(rtl::ToQString(caption));
  }
}

String TGroupBox::Caption() const { return fromCaptionText(widgetOf<QGroupBox>(*this).title()); }

void GroupBoxWidget::paintEvent(QPaintEvent*) {
  // An etched frame whose top line runs through the middle of the caption, so that
  // controls placed from the top of the box downwards sit inside it.
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  const int top = fm.height() / 2;
  const QRect frame = rect().adjusted(0, top, -1, -1);
  const QPalette& pal = palette();
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  p.setPen(pal.color(QPalette::Light));
  p.drawRect(frame.adjusted(1, 1, 0, 0));
  const QString caption = QString(title()).replace(QStringLiteral("&&"), QStringLiteral("&"));
  if (caption.isEmpty()) return;
  const QRect text(8, 0, fm.horizontalAdvance(caption) + 4, fm.height());
  p.fillRect(text, pal.color(QPalette::Window));
  p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

// ---- TLabel ----

TLabel::TLabel(TWinControl* parent, int left, int top, const String& caption)
    : TControl(parent, new LabelWidget(QtAccess::Parent(parent), *this)) {
  static const bool accessible = (QAccessible::installFactory(accessibleLabel), true);
  (void)accessible;
  auto& label = widgetOf<LabelWidget>(*this);
  label.setProperty(kLabel, true);  // before any text: a screen reader may ask from then on
  label.setTextFormat(Qt::PlainText);
  label.move(left, top);
  caption_ = caption;
  label.setText(rtl::ToQString(caption));
  label.adjustSize();
}

void TLabel::SetCaption(const String& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  auto& label = widgetOf<LabelWidget>(*this);
  label.setText(rtl::ToQString(caption));
  label.adjustSize();
  if (label.focusControl) label.focusControl->setAccessibleName(label.text().trimmed());
}

void TLabel::FontChanged() { QtAccess::Widget(*this).adjustSize(); }

void TLabel::SetFontColor(const TColor& color) {
  if (color == color_) return;
  color_ = color;
  widgetOf<LabelWidget>(*this).ApplyFontColor();
}

void LabelWidget::ApplyFontColor() {
  // Taken from the palette the label inherits, again whenever that one changes (a
  // desktop switched to a dark scheme), so that black text stays readable.
  const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette();
  const QColor c = ToQColorOnWindow(label_.FontColor(), inherited);
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::WindowText, c);
  p.setColor(QPalette::Inactive, QPalette::WindowText, c);
  setPalette(p);  // the same colours again change nothing, and send no new event
}

void LabelWidget::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && testAttribute(Qt::WA_SetPalette)) ApplyFontColor();
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) label_.Click();
}

void TLabel::Click() {
  if (OnClick && Application) Application->Dispatch(OnClick);
}

void TLabel::SetLabelledBy(TLabel* caption) {
  // Kept on the widgets, where the screen reader's view of a label finds them; the two
  // labels are placed in one group and go with it.
  QObject* value = &QtAccess::Widget(*this);
  QObject* captionObject = &QtAccess::Widget(*caption);
  value->setProperty(kLabelledBy, QVariant::fromValue(captionObject));
  QVariantList values = captionObject->property(kLabelFor).toList();
  values.append(QVariant::fromValue(value));
  captionObject->setProperty(kLabelFor, values);
}

void TLabel::SetFocusControl(TControl* control) {
  // Only the name: as a buddy, the label would turn "&" into a keyboard shortcut.
  QWidget* field = &QtAccess::Widget(*control);
  auto& label = widgetOf<LabelWidget>(*this);
  label.focusControl = field;
  field->setProperty(kNamedAfterGroup, false);
  field->setAccessibleName(label.text().trimmed());
}

// ---- TEdit ----

TEdit::TEdit(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, new QLineEdit(QtAccess::Parent(parent))) {
  auto* edit = &widgetOf<QLineEdit>(*this);
  edit->setGeometry(left, top, width, height);
  edit->setMaxLength(std::numeric_limits<int>::max());  // texts of any length
  NameAfterGroup(edit);
  // A one-line field holds no line break: pasted text keeps its first line only, as
  // a one-line field of the desktop does, so a copied line's break never reaches a
  // file, where it would split a name or shift every word pair after it.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& t) {
    const qsizetype cut = t.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (cut >= 0) edit->setText(t.left(cut));
  });
}

void TEdit::SetText(const String& text) { widgetOf<QLineEdit>(*this).setText(rtl::ToQString(text)); }

void TEdit::Clear() { widgetOf<QLineEdit>(*this).clear(); }

QString UnicodeText(const TEdit& edit) {
  return widgetOf<QLineEdit>(edit).text().normalized(QString::NormalizationForm_C);
}

String TEdit::Text() const { return rtl::FromQString(widgetOf<QLineEdit>(*this).text()); }

void TEdit::SetColor(const TColor& background) {
  if (background == color_) return;
  color_ = background;
  QWidget* edit = &QtAccess::Widget(*this);
  setRole(edit, QPalette::Base, background);
  const bool light = 299 * background.r + 587 * background.g + 114 * background.b >= 64 * 1000;  // red is light
  setRole(edit, QPalette::Text, light ? clBlack : clWhite);
}

// ---- TButton ----

TButton::TButton(TWinControl* parent, int left, int top, int width, int height, const String& caption)
    : TControl(parent, new ButtonWidget(QtAccess::Parent(parent))) {
  auto* button = &widgetOf<QPushButton>(*this);
  button->setGeometry(left, top, width, height);
  button->setAutoDefault(false);
  button->setDefault(false);
  SetCaption(caption);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

namespace {

// A button's key, taken before the focused control of its window sees it (as F1 is),
// so that no field keeps it for itself. Goes with the button.
class ButtonKey : public QObject {
 public:
  ButtonKey(QPushButton* button, QKeySequence key, std::function<void()> press)
      : QObject(button), button_(button), key_(std::move(key)), press_(std::move(press)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) != key_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != button_->window()) return false;
    if (!button_->isEnabled() || !button_->isVisible()) return false;
    if (!key->isAutoRepeat()) press_();
    return true;
  }

 private:
  QPushButton* button_;
  QKeySequence key_;
  std::function<void()> press_;
};

}  // namespace

void TButton::SetKey(const String& key) {
  new ButtonKey(&widgetOf<QPushButton>(*this), QKeySequence(rtl::ToQString(key)), [this] { Click(); });
}

void TButton::SetCaption(const String& caption) { widgetOf<QPushButton>(*this).setText(captionText(caption)); }
String TButton::Caption() const { return fromCaptionText(widgetOf<QPushButton>(*this).text()); }
void TButton::SetFontColor(const TColor& color) { setRole(&QtAccess::Widget(*this), QPalette::ButtonText, color); }

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void TButton::Click() {
  if (OnClick && Application) Application->Dispatch(OnClick);
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TWinControl* parent, int left, int top, int width, int height, const String& caption)
    : TControl(parent, new QRadioButton(QtAccess::Parent(parent))) {
  auto* button = &widgetOf<QRadioButton>(*this);
  button->setGeometry(left, top, width, height);
  SetCaption(caption);
  QObject::connect(button, &QRadioButton::toggled, button, [this](bool checked) {
    if (checked && OnClick && Application) Application->Dispatch(OnClick);
  });
}

void TRadioButton::SetCaption(const String& caption) { widgetOf<QRadioButton>(*this).setText(captionText(caption)); }
String TRadioButton::Caption() const { return fromCaptionText(widgetOf<QRadioButton>(*this).text()); }
bool TRadioButton::Checked() const { return widgetOf<QRadioButton>(*this).isChecked(); }
void TRadioButton::SetChecked(bool checked) { widgetOf<QRadioButton>(*this).setChecked(checked); }

}  // namespace vcl
