// What makes both programs Vokabo's: the credit line, the home line and the picture
// their main windows show, and the user's guide that the home line and F1 open. The
// windowing layer knows nothing of them.
#pragma once

#include "platform/rtl/Strings.h"
#include "platform/vcl/Graphics.h"

namespace product {

extern const String kCredits;
extern const String kHomeAddress;

// The installed user's guide (a page in Czech), found from the folder of the running
// program, or from the given program folder; empty when it is not there (a program
// moved away from its installation). Paths in UTF-8.
String GuideFile();
String GuideFile(const String& programFolder);

// A small picture drawn in code: an open book with a "V" on a blue tile.
vcl::TPicture DrawLogo(int size);
// The same picture in the sizes a window's title bar and a task bar use.
vcl::TPicture LogoIcon();

}  // namespace product
