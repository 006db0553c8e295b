// Which language Tolvan speaks for a locale: its own words and Qt's (the standard dialogs') from
// the built catalogs, or English where it has none, with nothing said.
#include "Views/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

struct LocaleCase {
    const char* name;
    QLocale locale;
    // A tab of the window, and the file dialog's Back button.
    QString record;
    QString back;
};

const LocaleCase kCases[] = {
    {"Swedish", QLocale(QLocale::Swedish, QLocale::Sweden), QStringLiteral("Spela in"),
     QStringLiteral("Tillbaka")},
    // No catalog for the region: the language's own.
    {"SwedishInFinland", QLocale(QLocale::Swedish, QLocale::Finland), QStringLiteral("Spela in"),
     QStringLiteral("Tillbaka")},
    {"AmericanEnglish", QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Record"),
     QStringLiteral("Back")},
    {"C", QLocale::c(), QStringLiteral("Record"), QStringLiteral("Back")},
};

class TranslationsTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(TranslationsTest, SpeaksTheLocalesLanguageOrEnglish) {
    int argc = 1;
    char name[] = "TranslationsTest";
    char* argv[] = {name, nullptr};
    // An application of each case's own: the translators go with it.
    QCoreApplication application(argc, argv);
    QLocale::setDefault(GetParam().locale);
    tolvan::Translations::install(application);
    EXPECT_EQ(QCoreApplication::translate("ContentView", "Record"), GetParam().record);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslationsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
