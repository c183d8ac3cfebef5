// The real error and information boxes: application-modal Qt message boxes, as wide
// as their whole message and their title need, centred once their size is known, and
// centred again by their real frame once the window manager has framed them.
#pragma once

#include <QString>
#include <memory>

class QMessageBox;

#include "platform/vcl/Application.h"

namespace vcl {

// The boxes as MessageBoxPresenter shows them, with an information box made ahead
// while the program is idle: its widgets, their style and fonts, its window, and the
// title bar's font, so that its first showing costs only the showing.
class PreparedBoxes {
 public:
  PreparedBoxes();
  ~PreparedBoxes();
  void Prepare(const QString& title);
  // Opens the box (the one prepared, when it is an information box of that title) and
  // returns when the user has closed it (OK, Enter or Esc).
  void Show(BoxKind kind, const QString& title, const QString& text);

 private:
  std::unique_ptr<QMessageBox> information_;
};

// A question with "Ano" and "Ne" ("Ne" for Enter and Esc); true for "Ano".
bool AskMessageBox(const QString& title, const QString& text);

}  // namespace vcl
