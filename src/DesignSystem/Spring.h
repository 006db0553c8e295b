#pragma once

#include <QEasingCurve>

namespace tolvan {

// An underdamped spring released from 0 towards 1, run as an animation of `durationMs`: long
// enough for the spring to settle within 0.1 %.
struct Spring {
    double responseSeconds;
    double dampingFraction;
    int durationMs;
};

// Where the spring is at `progress` of the animation's run.
qreal springPosition(const Spring& spring, qreal progress);

// An easing curve takes a plain function, so each spring makes its own.
template <const Spring& spring> QEasingCurve springCurve() {
    QEasingCurve curve;
    curve.setCustomType([](qreal progress) { return springPosition(spring, progress); });
    return curve;
}

} // namespace tolvan
