/*
 * Keeps at most one Qt translator installed: a call drops the previous one, then loads and
 * installs the next.
 */
#include "platform/vcl/detail/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace vcl {

bool InstallQtTranslation(const QLocale& locale) {
  // Turns null by itself when the translator is deleted, here or by the application that owns it,
  // so none is deleted twice.
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  // "qtbase_cs.qm" for Czech, tried in the order of the locale's languages.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed = translator.release();
  return true;
}

}  // namespace vcl
