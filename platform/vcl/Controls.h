// What every control offers the forms, and all a form gets of it besides the control's
// own caption or text, colour and events: position and size, Enabled, Visible, the
// keyboard focus and the font. A control derives from its Qt widget privately, so a
// form cannot reach Qt through it: it compiles against this layer alone. The layer's
// own code and the tests reach the widget through platform/vcl/QtWidget.h.
//
// A control lives as long as its widget: Qt deletes it with the widget it was placed
// in, and a form with the application object that created it.
#pragma once

class QWidget;

namespace vcl {

// The mouse pointer over a control: the usual one, or the pointing hand of a link.
enum TCursor { crDefault, crHandPoint };

class TControl {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // Within the parent's client area, or on the screen for a form.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  bool Enabled() const;
  void SetEnabled(bool enabled);  // a disabled control is greyed and ignores the user
  bool Visible() const;           // shown, and so is the window it is in
  void SetVisible(bool visible);
  void SetFocus();

  void SetCursor(TCursor cursor);
  TCursor Cursor() const;

  void SetBold(bool bold);
  void SetFontHeight(int pixels);

 protected:
  explicit TControl(QWidget& widget) : widget_(widget) {}
  ~TControl() = default;
  // After the font changed, for a control that sizes itself to its caption.
  virtual void FontChanged() {}

 private:
  friend struct QtAccess;
  QWidget& widget_;
};

// A control that holds others: a form or a group box.
class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};

}  // namespace vcl
