/*
 * Builds the two easing curves QML reads from Motion, one from the spring formula and one from a
 * Bézier segment.
 */
#include "DesignSystem/Motion.h"

#include <QPointF>

namespace tolvan {

QEasingCurve Motion::phaseSpring() {
    return springCurve<phase>();
}

QEasingCurve Motion::levelEaseOut() {
    // The standard ease-out: cubic Bézier (0, 0) (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace tolvan
