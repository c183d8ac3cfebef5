// The Qt widget under a control, for the layer's own code and for tests, tools and
// benchmarks that drive the real widget (a mouse click, a key press, a paste) or look
// at what Qt shows. Forms never get it: their sources are compiled with
// VOKABO_FORM_CODE defined, and this header refuses to compile there, so a form can
// only use what the controls themselves offer.
#pragma once

#ifdef VOKABO_FORM_CODE
#error "A form uses the controls' own functions; the Qt widget under a control is for the layer and the tests."
#endif

#include <QString>
#include <QWidget>

#include "platform/vcl/Controls.h"

namespace vcl {

class TEdit;
class TMemo;

struct QtAccess {
  static QWidget& Widget(const TControl& control) { return *control.widget_; }
  // The widget to place a new control in; none for a control without a parent.
  static QWidget* Parent(const TControl* parent) { return parent ? parent->widget_ : nullptr; }
};

// The control's widget as the Qt class it is: a TButton's QPushButton, a TListBox's
// QListView, a form's QWidget. Null for a class the widget is not.
template <class Widget = QWidget>
Widget* QtWidget(const TControl* control) {
  return dynamic_cast<Widget*>(&QtAccess::Widget(*control));
}

// Gives a field the accessible name of its group box unless a label names it.
void NameAfterGroup(QWidget* field);

// A one-line field's text as Qt text, in composed form: a letter pasted as a base
// letter and a combining mark ("c" and U+030C) reads as the one letter ("č").
QString UnicodeText(const TEdit& edit);
// A word field's text as Qt text, composed, with LF breaks.
QString UnicodeText(const TMemo& memo);

}  // namespace vcl
