// Where the program's windows go on the screen: the screen to use, the frame a window
// manager draws around them, and a position moved just enough to keep a window on
// the screen's available area. Used by the forms and the boxes, not by the programs.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace vcl {

// The screen that holds a point, else the primary screen (none without a screen).
QScreen* ScreenAt(QPoint point);
// The screen that holds the mouse pointer, else the primary screen.
QScreen* PointerScreen();

// The frame the window manager puts around the program's windows, as seen on one of
// them that is framed already; none before the first is framed, or without one.
QMargins WindowFrameMargins();

// Puts a window's frame with its top-left corner at the point, also while the window
// is being shown and its frame not yet known (then guessed as WindowFrameMargins).
void PlaceFrame(QWidget* window, QPoint topLeft);

// The top-left corner of the frame of a window of this size (without its frame),
// centred on `area` with the frame around it, and kept inside the area.
QPoint CentredFrame(QSize size, QMargins frame, const QRect& area);

// The top-left corner of a window of this outer size at `wanted`, moved just enough
// that all of it lies inside `area`; the area's top-left corner when it is larger.
QPoint KeepInside(QPoint wanted, QSize outer, const QRect& area);

}  // namespace vcl
