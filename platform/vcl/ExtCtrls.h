// The 1-pixel rule, the picture and the timer. Timer ticks arrive on the UI thread
// between other events and run through the guarded dispatch. Qt delivers no tick of a
// timer while the handler of its previous tick still runs (showing an error box, say),
// so a failing timer shows one box at a time instead of piling them up.
#pragma once

#include <functional>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class QTimer;

namespace vcl {

// A black rule; on a dark palette it is drawn in the palette's text colour.
class TShape : public TControl {
 public:
  TShape(TWinControl* parent, int left, int top, int width, int height);
};

class TImage : public TControl {
 public:
  TImage(TWinControl* parent, int left, int top, int width, int height);
  void SetPicture(const TPicture& picture);
};

// Deleted with its owner, the form (or any control) it belongs to.
class TTimer : public TComponent {
 public:
  explicit TTimer(TControl* owner, int intervalMs = 1000, bool enabled = true);
  ~TTimer() override;
  void SetInterval(int ms);
  int Interval() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;
  std::function<void()> OnTimer;

 private:
  void tick();
  QTimer* timer_;
};

}  // namespace vcl
