// Colours as the forms name them: RGB values, and the system's window-text colour.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vcl {

struct TColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool windowText = false;  // the system's window-text colour, whatever its RGB
  bool operator==(const TColor&) const = default;
};

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return TColor{r, g, b, false}; }
constexpr TColor clWindowText{0, 0, 0, true};
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clBlue = RGB(0, 0, 255);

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
