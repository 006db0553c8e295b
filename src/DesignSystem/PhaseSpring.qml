import QtQuick
import Tolvan.DesignSystem

// The spring that carries a change of phase.
NumberAnimation {
    duration: Motion.phaseSpringDuration
    easing: Motion.phaseSpring
}
