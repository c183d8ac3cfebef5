// The programs' own credit line, home line and picture.
#pragma once

#include <QPixmap>

#include "platform/rtl/AnsiString.h"

namespace trainer {

extern const AnsiString kCredits;
extern const AnsiString kHomeAddress;

// A small picture drawn in code: an open book with a "V" on a blue tile.
QPixmap DrawLogo(int size);

}  // namespace trainer
