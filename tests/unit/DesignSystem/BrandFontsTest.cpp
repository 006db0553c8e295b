// The app's fonts as the font system resolves them: the rounded face from the files its Debian
// package installs, the system font without them, and the symbol font's glyphs.
#include "DesignSystem/BrandFonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

using tolvan::BrandFonts;

namespace {

TEST(BrandFontsTest, SetsTextInTheRoundedFaceWithSemiboldFromItsHeavierCut) {
    const BrandFonts& fonts = *BrandFonts::installed();
    struct Case {
        const char* name;
        QFont font;
        QString style;
    };
    const Case cases[] = {
        {"brandDisplay", fonts.brandDisplay(), QStringLiteral("Bold")},
        {"brandTitle", fonts.brandTitle(), QStringLiteral("Bold")},
        {"brandBody", fonts.brandBody(), QStringLiteral("Regular")},
        {"brandCaption", fonts.brandCaption(), QStringLiteral("Regular")},
        {"sectionTitle", fonts.sectionTitle(), QStringLiteral("Bold")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QFontInfo reports the font that the system actually picked, while QFont would only
        // repeat the family asked for. The style name shows which of the two cuts was matched.
        const QFontInfo resolved(c.font);
        EXPECT_EQ(resolved.family().toStdString(), "Quicksand");
        EXPECT_EQ(resolved.styleName().toStdString(), c.style.toStdString());
    }
}

TEST(BrandFontsTest, TheSymbolFontDrawsTheRecordButtonsGlyphs) {
    // inFontUcs4 asks about this font's own glyphs. Both code points lie in Unicode's private use
    // area, so they carry a meaning only within a given icon font.
    const QFontMetrics symbols(QFont(BrandFonts::installed()->symbolFamily()));

    EXPECT_EQ(BrandFonts::installed()->symbolFamily().toStdString(), "Material Icons");
    EXPECT_TRUE(symbols.inFontUcs4(0xe029)) << "mic";
    EXPECT_TRUE(symbols.inFontUcs4(0xe047)) << "stop";
}

// None of the three paths exists. The text fonts then take the application's default family, while
// the symbol family stays empty, so that a caller can tell that there are no icons to draw.
TEST(BrandFontsTest, FallsBackToTheSystemFontWhenTheFilesAreMissing) {
    const BrandFonts fonts({QStringLiteral("/nonexistent/Rounded-Regular.ttf"),
                            QStringLiteral("/nonexistent/Rounded-Bold.ttf"),
                            QStringLiteral("/nonexistent/Symbols.ttf")});

    EXPECT_EQ(fonts.brandBody().family(), QGuiApplication::font().family());
    EXPECT_EQ(fonts.brandDisplay().family(), QGuiApplication::font().family());
    EXPECT_TRUE(fonts.symbolFamily().isEmpty());
}

} // namespace

// The tests need a main of their own because the font classes work only while a QGuiApplication
// exists.
int main(int argc, char** argv) {
    // Fonts need a GUI application, but nothing here is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // The platform is chosen in the QGuiApplication constructor, so the variable must be set
        // before it. A value set from outside wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
