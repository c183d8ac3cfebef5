/*
 * Keeps the ownership tree of components and passes the common properties of a control on to its
 * Qt widget. A component enters its owner's list when made and leaves it when destroyed, so either
 * side may be deleted first. The properties live in the widget itself, with no second copy here.
 */
#include "platform/vcl/Controls.h"

#include <QWidget>
#include <algorithm>

#include "platform/rtl/QtText.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  DeleteOwned();
  if (owner_) std::erase(owner_->owned_, this);
}

void TComponent::DeleteOwned() {
  while (!owned_.empty()) {
    // Taken off the list and cut from its owner before the delete, so that its destructor does not
    // search the list being emptied here.
    TComponent* last = owned_.back();
    owned_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {}

TControl::~TControl() {
  // What it holds first, while the widget they are placed in is still there.
  DeleteOwned();
  delete widget_;
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

bool TControl::Enabled() const { return widget_->isEnabled(); }
void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
bool TControl::Visible() const { return widget_->isVisible(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }
void TControl::SetFocus() { widget_->setFocus(); }

void TControl::SetHint(const String& hint) { widget_->setToolTip(rtl::ToQString(hint)); }
String TControl::Hint() const { return rtl::FromQString(widget_->toolTip()); }

void TControl::SetCursor(TCursor cursor) {
  if (cursor == crHandPoint) {
    widget_->setCursor(Qt::PointingHandCursor);
  } else {
    widget_->unsetCursor();
  }
}

TCursor TControl::Cursor() const {
  // A widget without a cursor of its own reports its parent's, so the attribute is tested first;
  // otherwise a plain control inside a hand-pointer parent would answer crHandPoint.
  return widget_->testAttribute(Qt::WA_SetCursor) && widget_->cursor().shape() == Qt::PointingHandCursor ? crHandPoint
                                                                                                         : crDefault;
}

void TControl::SetBold(bool bold) {
  QFont f = widget_->font();
  f.setBold(bold);
  widget_->setFont(f);
  // Called once the widget has the new font, so an override measures with it.
  FontChanged();
}

void TControl::SetFontHeight(int pixels) {
  QFont f = widget_->font();
  f.setPixelSize(pixels);
  widget_->setFont(f);
  FontChanged();
}

}  // namespace vcl
