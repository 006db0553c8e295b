#pragma once

#include "DesignSystem/Spring.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// How the screens' contents come and go: a new transcript and the editor's focus spring into
// place, while cards, banners and status lines fade in and out.
class ScreenMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve transcriptSpring READ transcriptSpring CONSTANT)
    Q_PROPERTY(int transcriptSpringDuration MEMBER transcriptSpringDurationMs CONSTANT)
    Q_PROPERTY(QEasingCurve focusSpring READ focusSpring CONSTANT)
    Q_PROPERTY(int focusSpringDuration MEMBER focusSpringDurationMs CONSTANT)
    Q_PROPERTY(QEasingCurve easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(int easeInOutDuration MEMBER easeInOutDurationMs CONSTANT)

public:
    static constexpr Spring transcript{0.4, 0.85, 570};
    static constexpr Spring focus{0.35, 0.85, 500};
    static constexpr int transcriptSpringDurationMs = transcript.durationMs;
    static constexpr int focusSpringDurationMs = focus.durationMs;
    static constexpr int easeInOutDurationMs = 200;

    using QObject::QObject;

    static QEasingCurve transcriptSpring();
    static QEasingCurve focusSpring();
    static QEasingCurve easeInOut();
};

} // namespace tolvan
