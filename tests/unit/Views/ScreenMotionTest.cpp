// The screens' springs, checked against the motion of a damped spring with the same response and
// damping fraction, and their ease-in-out.
#include "Views/ScreenMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using tolvan::ScreenMotion;

namespace {

// Samples each curve at 1001 evenly spaced points and compares the highest one's height and time
// with the closed-form step response. Both formulas divide by sqrt(1 - zeta^2), so they hold only
// for damping fractions below 1.
TEST(ScreenMotionTest, SpringsOvershootOnceAsTheirDampingSaysAndSettle) {
    struct Case {
        const char* name;
        QEasingCurve curve;
        tolvan::Spring spring;
    };
    const Case cases[] = {
        {"transcript", ScreenMotion::transcriptSpring(), ScreenMotion::transcript},
        {"focus", ScreenMotion::focusSpring(), ScreenMotion::focus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double peak = 0;
        double peakProgress = 0;
        for (int step = 0; step <= 1000; ++step) {
            const double progress = step / 1000.0;
            const double value = c.curve.valueForProgress(progress);
            if (value > peak) {
                peak = value;
                peakProgress = progress;
            }
        }
        // The overshoot is exp(-pi z / sqrt(1 - z^2)), at half the damped period.
        const double zeta = c.spring.dampingFraction;
        const double overshoot = std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
        // With a response of 0.5 s and zeta 0.6, the root is 0.8 and the peak falls at 500 / 0.8 /
        // 2 = 312.5 ms.
        const double peakMs = 1000 * c.spring.responseSeconds / std::sqrt(1 - zeta * zeta) / 2;

        EXPECT_DOUBLE_EQ(c.curve.valueForProgress(0), 0);
        EXPECT_NEAR(peak, 1 + overshoot, 0.0005);
        // Samples lie durationMs / 1000 apart, so a longer duration coarsens the measured peak
        // time against this 1 ms tolerance.
        EXPECT_NEAR(peakProgress * c.spring.durationMs, peakMs, 1);
        EXPECT_NEAR(c.curve.valueForProgress(1), 1, 0.001);
    }
}

TEST(ScreenMotionTest, EaseInOutIsSymmetricAndSlowAtBothEnds) {
    const QEasingCurve curve = ScreenMotion::easeInOut();

    EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3);
    // Symmetry about the midpoint means the values at p and 1 - p add up to 1.
    EXPECT_NEAR(curve.valueForProgress(0.2) + curve.valueForProgress(0.8), 1, 1e-3);
    EXPECT_LT(curve.valueForProgress(0.1), 0.1);
    EXPECT_GT(curve.valueForProgress(0.9), 0.9);
}

} // namespace
