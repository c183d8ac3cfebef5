// The standard controls the forms use: group box, label, one-line edit, button and
// radio button; the multi-line text field is in Memo.h. Each is placed like a line of
// a form file: parent, left, top, width, height (a label sizes itself to its
// caption). Captions and texts are UTF-8, in composed form where a person typed them.
// Events run through the application's guarded dispatch. What all controls share is
// in Controls.h.
#pragma once

#include <functional>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Memo.h"

namespace vcl {

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;
};

class TLabel : public TControl {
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
  void FontChanged() override;
  String caption_;
  TColor color_ = clWindowText;
};

class TEdit : public TControl {
 public:
  TEdit(TWinControl* parent, int left, int top, int width, int height);
  void SetText(const String& text);
  // The text in composed form: a letter pasted as a base letter and a combining mark
  // ("c" and U+030C) reads as the one letter ("č").
  String Text() const;
  void Clear();
  // The background; the text turns black or white, whichever reads on it.
  void SetColor(const TColor& background);
  TColor Color() const { return color_; }

 private:
  TColor color_ = clWhite;
};

class TButton : public TControl {
 public:
  TButton(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;
  void SetFontColor(const TColor& color);
  // Runs OnClick through the guarded dispatch, as a user's click does.
  void Click();
  // A key ("F5", "Ctrl+Space") that presses the button from anywhere in its window, the
  // fields too, while the button is enabled and shown.
  void SetKey(const String& key);
  // Enter presses the focused button, as Space does; no button of a window is pressed
  // by Enter from elsewhere (none is a default button).
  std::function<void()> OnClick;
};

// Radio buttons with the same parent form one group.
class TRadioButton : public TControl {
 public:
  TRadioButton(TWinControl* parent, int left, int top, int width, int height, const String& caption);
  void SetCaption(const String& caption);
  String Caption() const;
  bool Checked() const;
  void SetChecked(bool checked);
  // Runs through the guarded dispatch whenever the button becomes the checked one of
  // its group, by the user or by SetChecked.
  std::function<void()> OnClick;
};

// Names a control for screen readers where no caption names it well enough.
void SetAccessibleName(TControl* control, const String& name);

}  // namespace vcl
