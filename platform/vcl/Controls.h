// What every control offers the forms, and all a form gets of it besides the control's
// own caption or text, colour and events: position and size, Enabled, Visible, the
// keyboard focus and the font. A control owns its Qt widget and names no Qt type of it
// here, so a form compiles against this layer alone and cannot reach Qt through a
// control. The layer's own code and the tests reach the widget through
// platform/vcl/QtWidget.h.
//
// Ownership runs one way, as in a form file: a control belongs to its owner (the form or
// group box it is placed in, for a timer the control given), which deletes it with
// itself; a control deletes what it owns first, then its widget. A form belongs to the
// application object that created it.
#pragma once

#include <vector>

#include "platform/rtl/Strings.h"

class QWidget;

namespace vcl {

// The mouse pointer over a control: the usual one, or the pointing hand of a link.
enum TCursor { crDefault, crHandPoint };

// Anything a control can own: the controls placed in it, its timers.
class TComponent {
 public:
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Deletes what it owns, the last made first, and leaves its owner.
  virtual ~TComponent();

 protected:
  explicit TComponent(TComponent* owner);
  void DeleteOwned();

 private:
  TComponent* owner_;
  std::vector<TComponent*> owned_;
};

class TControl : public TComponent {
 public:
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

  // The tooltip shown while the mouse rests on the control, a disabled one too; empty
  // for none.
  void SetHint(const String& hint);
  String Hint() const;

 protected:
  // Takes the widget, made with the parent's widget as its parent.
  TControl(TComponent* owner, QWidget* widget);
  ~TControl() override;
  // After the font changed, for a control that sizes itself to its caption.
  virtual void FontChanged() {}

 private:
  friend struct QtAccess;
  QWidget* widget_;
};

// A control that holds others: a form or a group box.
class TWinControl : public TControl {
 protected:
  using TControl::TControl;
};

}  // namespace vcl
