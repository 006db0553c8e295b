#include "DesignSystem/BrandFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>

namespace tolvan {

namespace {

// Quicksand (fonts-quicksand, OFL): round terminals and geometric shapes. It has no 600 cut;
// its Bold, whose strokes are as light as other faces' semibold, answers semibold requests.
const BrandFonts::Files debianFiles = {
    QStringLiteral("/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/"
                   "MaterialIcons-Regular.ttf"),
};

// The family the file adds, or an empty string when it cannot be loaded.
QString addFamily(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(file);
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

} // namespace

BrandFonts::BrandFonts(const Files& files, QObject* parent)
    : QObject(parent) {
    textFamily_ = addFamily(files.roundedRegular);
    addFamily(files.roundedSemibold);
    if (textFamily_.isEmpty()) {
        textFamily_ = QGuiApplication::font().family();
    }
    symbolFamily_ = addFamily(files.symbols);
}

BrandFonts* BrandFonts::installed() {
    static BrandFonts* const instance = new BrandFonts(debianFiles, QCoreApplication::instance());
    return instance;
}

BrandFonts* BrandFonts::create(QQmlEngine*, QJSEngine*) {
    BrandFonts* fonts = installed();
    QJSEngine::setObjectOwnership(fonts, QJSEngine::CppOwnership);
    return fonts;
}

QFont BrandFonts::sectionTitle() const {
    QFont font = text(caption2Points, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, sectionTitleTracking);
    return font;
}

QFont BrandFonts::text(qreal points, QFont::Weight weight) const {
    QFont font(textFamily_);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace tolvan
