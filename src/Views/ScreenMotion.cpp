#include "Views/ScreenMotion.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace tolvan {

namespace {

// An underdamped spring released from 0 towards 1, at `progress` of the animation's run. An
// easing curve takes a plain function, so each spring is an instance of this template.
template <const ScreenMotion::Spring& spring> qreal springPosition(qreal progress) {
    const double seconds = progress * spring.durationMs / 1000.0;
    const double naturalFrequency = 2 * std::numbers::pi / spring.responseSeconds;
    const double decayRate = spring.dampingFraction * naturalFrequency;
    const double dampedFrequency =
        naturalFrequency * std::sqrt(1 - spring.dampingFraction * spring.dampingFraction);
    return 1 - std::exp(-decayRate * seconds) *
                   (std::cos(dampedFrequency * seconds) +
                    decayRate / dampedFrequency * std::sin(dampedFrequency * seconds));
}

QEasingCurve curveOf(QEasingCurve::EasingFunction function) {
    QEasingCurve curve;
    curve.setCustomType(function);
    return curve;
}

} // namespace

QEasingCurve ScreenMotion::transcriptSpring() {
    return curveOf(springPosition<transcript>);
}

QEasingCurve ScreenMotion::focusSpring() {
    return curveOf(springPosition<focus>);
}

QEasingCurve ScreenMotion::easeInOut() {
    // The standard ease-in-out: cubic Bézier (0.42, 0) (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace tolvan
