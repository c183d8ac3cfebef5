// The one way tests, benchmarks and tools give input as a user does: typing text key
// by key (Czech letters and characters beyond the code page included) and clicking,
// into the real widgets under the controls.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

#include "platform/vcl/QtWidget.h"

namespace testsupport {

// One key press a character, each carrying its text; a line break is Enter. Unlike
// QTest::keyClicks this also types letters outside Latin-1 (ř, ě, ů, Ж).
inline void TypeIntoWidget(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\n') {
      QTest::keyClick(widget, Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      // A character outside the BMP is one key press: both halves of its pair.
      const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
      i += n - 1;
    }
  }
}
inline void TypeText(vcl::TControl* control, const QString& text) { TypeIntoWidget(vcl::QtWidget(control), text); }
inline void TypeText(vcl::TControl* control, const char* utf8) { TypeText(control, QString::fromUtf8(utf8)); }

// A left click at the control's centre, handed straight to its widget.
inline void Click(vcl::TControl* control) { QTest::mouseClick(vcl::QtWidget(control), Qt::LeftButton); }

// Clicks a radio button or check box on its indicator, where a click always lands.
inline void ClickIndicator(vcl::TControl* button) {
  QWidget* widget = vcl::QtWidget(button);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

}  // namespace testsupport
