// The 1-pixel rule, the picture and the timer. Timer ticks arrive on the UI thread
// between other events and run through the guarded dispatch. Qt delivers no tick of a
// timer while the handler of its previous tick still runs (showing an error box, say),
// so a failing timer shows one box at a time instead of piling them up.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <functional>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

// A black rule; on a dark palette it is drawn in the palette's text colour.
class TShape : private QFrame, public TControl {
 public:
  TShape(TWinControl* parent, int left, int top, int width, int height);

 private:
  void changeEvent(QEvent* event) override;
  void ApplyColor();
};

class TImage : private QLabel, public TControl {
 public:
  TImage(TWinControl* parent, int left, int top, int width, int height);
  void SetPicture(const QPixmap& picture);
};

// Deleted with its owner, the form (or any control) it belongs to.
class TTimer : private QObject {
 public:
  explicit TTimer(TControl* owner, int intervalMs = 1000, bool enabled = true);
  void SetInterval(int ms);
  int Interval() const { return timer_.interval(); }
  void SetEnabled(bool enabled);
  bool Enabled() const { return timer_.isActive(); }
  std::function<void()> OnTimer;

 private:
  void Tick();
  QTimer timer_;
};

}  // namespace vcl
