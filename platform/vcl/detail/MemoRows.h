// Where a word field's long line breaks into rows: where Qt's plain-text field breaks
// it. The editing widget breaks a line only after spaces (counting the space after the
// last word against the width) or where one style of letters gives way to another; Qt
// also breaks after hyphens and slashes, inside a word longer than the row, and lets
// the spaces at a row's end hang past its edge. So the rows are laid out as Qt lays
// them out, and the line is styled for the widget to break there: the rows take turns
// between two styles that look alike, and the spaces hanging past the edge take a
// style too small to take room (so does a row's last space where the next letter
// would not fit after it).
#pragma once

#include <QFont>
#include <QTextOption>
#include <string>
#include <string_view>

namespace vcl {

enum RowStyle : char { kRowEven = 0, kRowOdd = 1, kRowHanging = 2 };

// How Qt's plain-text field sets up the layout of its text.
QTextOption QtFieldTextOption();

// The style of each byte of one line (UTF-8, no line break) for rows `width` pixels wide
// in `font`, in `styles`; false, with `styles` left empty, where the line is one row with
// nothing hanging, so it needs no style but kRowEven.
bool RowStyles(std::string_view line, const QFont& font, double width, std::string& styles);

}  // namespace vcl
