// The Qt application under the layer, for the layer's own code and for the tests,
// tools and benchmarks that need Qt running before any form exists. Not for forms:
// this header refuses to compile there.
#pragma once

#ifdef VOKABO_FORM_CODE
#error "A form uses the application object; the Qt application under it is for the layer and the tests."
#endif

#include <QApplication>
#include <QFont>
#include <QString>

namespace vcl {

// Makes sure a QApplication exists (tests and programs alike) and sets the looks: the
// style and the program's font.
QApplication* EnsureQtApplication();

// The "MS Sans Serif" 11-pixel font, or a face of Arial's metrics, or the system's
// sans-serif face. Every form is set to it, so a desktop's platform theme that sets the
// application's font after the start (a larger face, as some do) can't push the
// captions past the widths the forms give them.
QFont ProgramFont();

// The error box's text: the message with a full stop appended when its last
// character's value is greater than that of ".".
QString WithFullStop(const QString& message);

}  // namespace vcl
