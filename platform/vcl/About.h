// The programs' own credit line, home line and picture, shown in their main windows.
#pragma once

#include <QPixmap>

#include "platform/rtl/AnsiString.h"

namespace vcl {

extern const AnsiString kCredits;
extern const AnsiString kHomeAddress;

// A small picture drawn in code: an open book with a "V" on a blue tile.
QPixmap DrawLogo(int size);

}  // namespace vcl
