#include "DesignSystem/Motion.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace tolvan {

namespace {

// An underdamped spring released from 0 towards 1, at `progress` of the animation's run.
qreal springPosition(qreal progress) {
    const double seconds = progress * Motion::phaseSpringDurationMs / 1000.0;
    const double naturalFrequency = 2 * std::numbers::pi / Motion::springResponseSeconds;
    const double decayRate = Motion::springDampingFraction * naturalFrequency;
    const double dampedFrequency =
        naturalFrequency *
        std::sqrt(1 - Motion::springDampingFraction * Motion::springDampingFraction);
    return 1 - std::exp(-decayRate * seconds) *
                   (std::cos(dampedFrequency * seconds) +
                    decayRate / dampedFrequency * std::sin(dampedFrequency * seconds));
}

} // namespace

QEasingCurve Motion::phaseSpring() {
    QEasingCurve curve;
    curve.setCustomType(springPosition);
    return curve;
}

QEasingCurve Motion::levelEaseOut() {
    // The standard ease-out: cubic Bézier (0, 0) (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace tolvan
