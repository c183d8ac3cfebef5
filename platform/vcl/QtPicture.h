// The crossing between a picture of the layer and Qt's pixmaps, for the code that draws
// the program's pictures and for the tests. Not for forms: they are compiled without
// Qt's graphics, and this header refuses to compile there.
#pragma once

#ifdef VOKABO_FORM_CODE
#error "A form uses the layer's pictures; Qt's pixmaps are for the layer, the drawing code and the tests."
#endif

#include <QIcon>
#include <QPixmap>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace vcl {

struct PictureData {
  std::vector<QPixmap> sizes;  // the first is the one an image shows
};

// A picture of these sizes; empty for none.
TPicture PictureOf(std::vector<QPixmap> sizes);
// The first size; a null pixmap for an empty picture.
QPixmap PixmapOf(const TPicture& picture);
// All sizes, as a window's title bar and a task bar pick them.
QIcon IconOf(const TPicture& picture);

}  // namespace vcl
