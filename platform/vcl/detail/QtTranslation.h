// Qt's own texts in the user's language: the context menus of the fields, the buttons
// of the boxes. They come from Qt's translations where one is installed for the
// language, and stay English where none is. The programs' own texts are not
// translated: they are Czech as they stand.
#pragma once

#include <QLocale>

namespace vcl {

// Replaces the translation installed before with Qt's own for the locale; false, and
// Qt's English texts, when none is installed for it.
bool InstallQtTranslation(const QLocale& locale);

}  // namespace vcl
