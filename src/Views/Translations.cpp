#include "Views/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace tolvan::Translations {

namespace {

// Where the tolvan_<language>.qm files may be, in order of preference.
QStringList catalogDirectories() {
    // Installed as <prefix>/bin/tolvan and <prefix>/share/tolvan/translations, whatever the
    // prefix; in the build tree beside the other build outputs.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../share/tolvan/translations")),
            QStringLiteral(TOLVAN_TRANSLATIONS_DEV_DIR)};
}

// Installs the catalog for the user's first language that has one; false when none has.
bool installCatalog(QCoreApplication& application, const QString& name,
                    const QStringList& directories) {
    for (const QString& directory : directories) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QLocale(), name, QStringLiteral("_"), directory)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

} // namespace

void install(QCoreApplication& application) {
    installCatalog(application, QStringLiteral("qt"),
                   {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    installCatalog(application, QStringLiteral("tolvan"), catalogDirectories());
}

} // namespace tolvan::Translations
