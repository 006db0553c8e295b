#pragma once

#include "DesignSystem/Spring.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// The two motions of the record controls: a spring for changes of phase and a short ease-out
// for changes of level.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve phaseSpring READ phaseSpring CONSTANT)
    Q_PROPERTY(int phaseSpringDuration MEMBER phaseSpringDurationMs CONSTANT)
    Q_PROPERTY(QEasingCurve levelEaseOut READ levelEaseOut CONSTANT)
    Q_PROPERTY(int levelDuration MEMBER levelDurationMs CONSTANT)

public:
    // Settles within 0.1 % in 0.5 s.
    static constexpr Spring phase{0.32, 0.78, 500};
    static constexpr int phaseSpringDurationMs = phase.durationMs;
    static constexpr int levelDurationMs = 120;

    using QObject::QObject;

    static QEasingCurve phaseSpring();
    static QEasingCurve levelEaseOut();
};

} // namespace tolvan
