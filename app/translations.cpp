/*
 * Makes Russian the default locale and installs Qt's own Russian texts on the application object,
 * which has to exist first.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool install_russian_translations() {
    // The program speaks Russian whatever the desktop's language is.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Comes before the load, so the locale stays Russian even when false is returned.
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
