// Whether a word field wraps its long lines on screen or scrolls sideways, from what is
// known of its text: wrapping lays out every line (at about 20 microseconds each), so
// only a text of at most kMostLinesWrapped lines wraps, and only once some line may be
// too wide for the field; once on, wrapping stays on while the text is short enough
// (the widest line may since have gone, but finding that out would take measuring every
// line again). A text too long to wrap with a line too wide scrolls sideways instead.
#pragma once

namespace vcl {

// Up to this many lines wrapping is done within half a second of filling, before a
// user can press a key; beyond, a key that moves the caret past the lines laid out so
// far would wait seconds.
constexpr long kMostLinesWrapped = 20000;

struct TextFit {
  bool wrap = false;
  bool sideways = false;  // the horizontal scroll bar shown
  bool operator==(const TextFit&) const = default;
};

// `widest`: no line is wider than this (0 before any is measured); `width`: the room
// for text in the field; `wrapping`: whether the field wraps now.
constexpr TextFit FitText(long lines, double widest, double width, bool wrapping) {
  const bool tooWide = widest > 0 && widest > width;
  const bool wrap = lines <= kMostLinesWrapped && (wrapping || tooWide);
  return {wrap, tooWide && !wrap};
}

}  // namespace vcl
