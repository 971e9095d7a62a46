/*
 * Sets French as the default locale and installs Qt's own French translation from Qt's
 * translations directory, reporting whether it was found.
 */
#include "shell/FrenchInterface.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool UseFrenchInterface(QCoreApplication& app)
{
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // Parented to the application, so once installed it lives as long as the application; a failed
    // load deletes it at once.
    auto* translator = new QTranslator(&app);
    // Qt builds the file name from "qtbase", "_" and the locale, trying qtbase_fr_FR before
    // qtbase_fr.
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
