// Forms: top-level windows with a caption, a client or outer size, a screen position
// and a fixed or sizeable border. Closing the main window ends the program; closing any
// other window only hides it, and it keeps its state.
#pragma once

#include <functional>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"

namespace vcl {

enum class BorderStyle { Single, Sizeable };

struct BorderIcons {
  bool minimize = true;
  bool maximize = true;
};

class TForm : public TWinControl {
 public:
  TForm();

  void SetCaption(const String& caption);
  String Caption() const;
  void SetBorder(BorderStyle style, BorderIcons icons);
  void SetClientSize(int width, int height);
  // The size including the frame; the client area is what is left inside it.
  void SetOuterSize(int width, int height);
  // The screen position of the window's outer top-left corner. A window that would
  // lie partly outside the screen's available area there is moved just enough to fit,
  // to the area's top-left corner where it is larger than the area.
  void SetPosition(int left, int top);

  void Show();
  void Close();

  std::function<void()> OnCreate;
};

}  // namespace vcl
