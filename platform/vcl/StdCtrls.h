// The standard controls the forms use: group box, label, one-line edit, button and
// radio button; the multi-line text field is in Memo.h. Each is placed like a line of
// a form file: parent, left, top, width, height (a label sizes itself to its
// caption). Captions and texts are UTF-8, in composed form where a person typed them.
// Events run through the application's guarded dispatch. What all controls share is
// in Controls.h.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Memo.h"

namespace vcl {

class TGroupBox : private QGroupBox, public TWinControl {
 public:
  TGroupBox(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;

 private:
  void paintEvent(QPaintEvent* event) override;
};

class TLabel : private QLabel, public TControl {
 public:
  TLabel(TWinControl* parent, int left, int top, const String& caption);
  void SetCaption(const String& caption);  // unchanged text repaints nothing
  const String& Caption() const { return caption_; }
  void SetFontColor(const TColor& color);
  TColor FontColor() const { return color_; }
  // The field this label names: its accessible name becomes the label's caption.
  void SetFocusControl(TControl* control);
  // The caption this label shows the value of ("Správně:" for "2"): a screen reader
  // hears the two together. The label's own accessible name stays its text.
  void SetLabelledBy(TLabel* caption);
  // A click on the label: the left button pressed and released over it. Runs through
  // the guarded dispatch; Click() runs it as a user's click does.
  void Click();
  std::function<void()> OnClick;

 private:
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool pressed_ = false;
  void FontChanged() override { adjustSize(); }
  void ApplyFontColor();
  String caption_;
  TColor color_ = clWindowText;
  QPointer<QWidget> focusControl_;
};

class TEdit : private QLineEdit, public TControl {
 public:
  TEdit(TWinControl* parent, int left, int top, int width, int height);
  void SetText(const String& text);
  String Text() const;  // in composed form, as UnicodeText
  void Clear() { clear(); }
  // The text in composed form: a letter pasted as a base letter and a combining mark
  // ("c" and U+030C) reads as the one letter ("č").
  QString UnicodeText() const;
  // The background; the text turns black or white, whichever reads on it.
  void SetColor(const TColor& background);
  TColor Color() const { return color_; }

 private:
  TColor color_ = clWhite;
};

class TButton : private QPushButton, public TControl {
 public:
  TButton(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;
  void SetFontColor(const TColor& color);
  // Runs OnClick through the guarded dispatch, as a user's click does.
  void Click();
  std::function<void()> OnClick;

 private:
  // Enter presses the focused button, as Space does; no button of a window is pressed
  // by Enter from elsewhere (none is a default button).
  void keyPressEvent(QKeyEvent* event) override;
};

// Radio buttons with the same parent form one group.
class TRadioButton : private QRadioButton, public TControl {
 public:
  TRadioButton(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
};

// Gives a field the accessible name of its group box unless a label names it.
void NameAfterGroup(QWidget* field);
// Names a control for screen readers where no caption names it well enough.
void SetAccessibleName(TControl* control, const String& name);

}  // namespace vcl
