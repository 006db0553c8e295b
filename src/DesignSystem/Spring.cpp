/*
 * Computes a spring's position in closed form, so any progress can be evaluated without stepping
 * through earlier frames.
 */
#include "DesignSystem/Spring.h"

#include <cmath>
#include <numbers>

namespace tolvan {

qreal springPosition(const Spring& spring, qreal progress) {
    const double seconds = progress * spring.durationMs / 1000.0;
    const double naturalFrequency = 2 * std::numbers::pi / spring.responseSeconds;
    const double decayRate = spring.dampingFraction * naturalFrequency;
    // Real and non-zero only for a damping fraction below 1; at 0.78 it is about 0.63 of the
    // natural frequency.
    const double dampedFrequency =
        naturalFrequency * std::sqrt(1 - spring.dampingFraction * spring.dampingFraction);
    return 1 - std::exp(-decayRate * seconds) *
                   (std::cos(dampedFrequency * seconds) +
                    decayRate / dampedFrequency * std::sin(dampedFrequency * seconds));
}

} // namespace tolvan
