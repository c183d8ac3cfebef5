// The forms' colours in Qt's terms, and the light or dark palette they are drawn on.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/vcl/Graphics.h"

namespace vcl {

inline QColor ToQColor(const TColor& c, const QPalette& palette) {
  return c.windowText ? palette.color(QPalette::WindowText) : QColor(c.r, c.g, c.b);
}

// Whether a palette draws light text on a dark window background.
inline bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// A colour drawn straight on the window's background, as a label's text or a rule is.
// Black reads there only on a light palette; on a dark one it is drawn in the
// palette's own text colour. Every other colour stays as it is.
inline QColor ToQColorOnWindow(const TColor& c, const QPalette& palette) {
  if (c == clBlack && IsDarkPalette(palette)) return palette.color(QPalette::WindowText);
  return ToQColor(c, palette);
}

}  // namespace vcl
