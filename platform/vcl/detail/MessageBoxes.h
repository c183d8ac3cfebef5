// The real error and information boxes: application-modal Qt message boxes, as wide
// as their whole message and their title need, centred once their size is known, and
// centred again by their real frame once the window manager has framed them.
#pragma once

#include <QString>

#include "platform/vcl/Application.h"

namespace vcl {

// Opens the box and returns when the user has closed it (OK, Enter or Esc).
void ShowMessageBox(BoxKind kind, const QString& title, const QString& text);
// A question with "Ano" and "Ne" (in the user's language); true for the first.
bool AskMessageBox(const QString& title, const QString& text);

}  // namespace vcl
