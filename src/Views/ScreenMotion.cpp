/*
 * Builds the easing curves for the screens' animations, two from the header's spring constants and
 * one from a Bézier segment.
 */
#include "Views/ScreenMotion.h"

#include <QPointF>

namespace tolvan {

QEasingCurve ScreenMotion::transcriptSpring() {
    return springCurve<transcript>();
}

QEasingCurve ScreenMotion::focusSpring() {
    return springCurve<focus>();
}

QEasingCurve ScreenMotion::easeInOut() {
    // The standard ease-in-out: cubic Bézier (0.42, 0) (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Two control points, then the end point, which has to be (1, 1).
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace tolvan
