// Typing text into a widget key by key, the way a user does, Czech letters included.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c == u'\n')
      QTest::keyClick(widget, Qt::Key_Return);
    else if (c.unicode() < 0x80)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Clicks a radio button or check box on its indicator, where a click always lands.
inline void ClickIndicator(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

}  // namespace testsupport
