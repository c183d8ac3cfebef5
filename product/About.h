// What makes both programs Vokabo's: the credit line, the home line and the picture
// their main windows show. The windowing layer knows nothing of them.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/rtl/Strings.h"

namespace product {

extern const String kCredits;
extern const String kHomeAddress;

// A small picture drawn in code: an open book with a "V" on a blue tile.
QPixmap DrawLogo(int size);
// The same picture in the sizes a window's title bar and a task bar use.
QIcon LogoIcon();

}  // namespace product
