#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tolvan {

// The app's text faces at their text-style sizes, and the family of its symbol glyphs.
// Text is set in a rounded sans shipped with the app; where its files are missing, in the
// system font. Made once, on first use.
class BrandFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont brandDisplay READ brandDisplay CONSTANT)
    Q_PROPERTY(QFont brandTitle READ brandTitle CONSTANT)
    Q_PROPERTY(QFont brandBody READ brandBody CONSTANT)
    Q_PROPERTY(QFont brandCaption READ brandCaption CONSTANT)
    // Section titles: the smallest caption, semibold and tracked.
    Q_PROPERTY(QFont sectionTitle READ sectionTitle CONSTANT)
    // Empty when the symbol font is missing.
    Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)

public:
    struct Files {
        QString roundedRegular;
        QString roundedSemibold;
        QString symbols;
    };

    // Text-style sizes in points, as a desktop whose body text is 11 pt sets them.
    static constexpr qreal largeTitlePoints = 22;
    static constexpr qreal title2Points = 15;
    static constexpr qreal bodyPoints = 11;
    static constexpr qreal captionPoints = 9;
    static constexpr qreal caption2Points = 8;
    static constexpr qreal sectionTitleTracking = 0.6;

    explicit BrandFonts(const Files& files, QObject* parent = nullptr);

    // The fonts from the files Debian's packages install; the instance QML uses.
    static BrandFonts* installed();
    static BrandFonts* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QFont brandDisplay() const { return text(largeTitlePoints, QFont::DemiBold); }
    QFont brandTitle() const { return text(title2Points, QFont::DemiBold); }
    QFont brandBody() const { return text(bodyPoints, QFont::Normal); }
    QFont brandCaption() const { return text(captionPoints, QFont::Normal); }
    QFont sectionTitle() const;
    QString symbolFamily() const { return symbolFamily_; }

private:
    QFont text(qreal points, QFont::Weight weight) const;

    QString textFamily_;
    QString symbolFamily_;
};

} // namespace tolvan
