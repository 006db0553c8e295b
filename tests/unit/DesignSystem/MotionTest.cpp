// The spring that carries phase changes, checked against the motion of a damped spring with the
// same response and damping fraction.
#include "DesignSystem/Motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using tolvan::Motion;

namespace {

TEST(MotionTest, PhaseSpringOvershootsOnceAsItsDampingSaysAndSettles) {
    const QEasingCurve spring = Motion::phaseSpring();
    double peak = 0;
    double peakProgress = 0;
    for (int step = 0; step <= 1000; ++step) {
        const double progress = step / 1000.0;
        const double value = spring.valueForProgress(progress);
        if (value > peak) {
            peak = value;
            peakProgress = progress;
        }
    }
    // Response 0.32 s, damping fraction 0.78: the overshoot is exp(-pi z / sqrt(1 - z^2)), at
    // half the damped period.
    const double zeta = 0.78;
    const double overshoot = std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
    const double peakMs = 1000 * 0.32 / std::sqrt(1 - zeta * zeta) / 2;

    EXPECT_DOUBLE_EQ(spring.valueForProgress(0), 0);
    EXPECT_NEAR(peak, 1 + overshoot, 0.0005);
    EXPECT_NEAR(peakProgress * Motion::phaseSpringDurationMs, peakMs, 1);
    EXPECT_NEAR(spring.valueForProgress(1), 1, 0.001);
}

} // namespace
