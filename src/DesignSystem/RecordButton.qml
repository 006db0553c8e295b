import QtQuick
import Tolvan.DesignSystem

// The round record button: a halo that swells with the input level while recording, a disc, and
// the phase's glyph. It only shows what its owner gives it; the owner handles presses on it, and
// its hit area is the circle, not the corners of its square.
Item {
    id: button

    property int phase: RecordPhase.Idle
    property real level: 0
    // The edge length; every measure scales with it.
    property real size: 208

    readonly property real unit: size / 208
    readonly property bool recording: phase === RecordPhase.Recording
    readonly property bool processing: phase === RecordPhase.Processing

    implicitWidth: size
    implicitHeight: size
    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - button.width / 2
            const dy = point.y - button.height / 2
            return dx * dx + dy * dy <= button.size * button.size / 4
        }
    }

    // What is on screen while the animations run. A phase change springs, a level change eases
    // out (or jumps, with reduce motion), so the halo's scale is kept as two parts, each with
    // its own animation: how far recording lets the level swell it, and the level.
    QtObject {
        id: shown

        property real recording: button.recording ? 1 : 0
        property real haloSwell: button.recording && !Appearance.reduceMotion ? 1 : 0
        property real haloLevel: Math.min(button.level, 0.45)
        property real mic: button.phase === RecordPhase.Idle ? 1 : 0
        property real stop: button.recording ? 1 : 0
        property real spinner: button.processing ? 1 : 0

        Behavior on recording { PhaseSpring {} }
        Behavior on haloSwell { PhaseSpring {} }
        Behavior on mic { PhaseSpring {} }
        Behavior on stop { PhaseSpring {} }
        Behavior on spinner { PhaseSpring {} }
        Behavior on haloLevel {
            enabled: !Appearance.reduceMotion

            NumberAnimation {
                duration: Motion.levelDuration
                easing: Motion.levelEaseOut
            }
        }
    }

    // While recording, 1 + min(level, 0.45) × 0.72 once settled: at most 1.324.
    Rectangle {
        objectName: "halo"
        anchors.centerIn: parent
        width: button.size
        height: button.size
        radius: width / 2
        scale: 1 + shown.haloSwell * shown.haloLevel * 0.72
        color: Brand.mix(Brand.blushSoft, Brand.withOpacity(Brand.rose, 0.2), shown.recording)
    }

    Rectangle {
        objectName: "disc"
        anchors.centerIn: parent
        width: 140 * button.unit
        height: width
        radius: width / 2
        color: Brand.mix(Brand.blush, Brand.rose, shown.recording)
    }

    // The symbols replace each other: the old one shrinks and fades as the new one grows in.
    Text {
        objectName: "micGlyph"
        anchors.centerIn: parent
        text: Symbols.micFill
        font.family: BrandFonts.symbolFamily
        font.pixelSize: 44 * button.unit
        font.weight: Font.Medium
        color: "white"
        opacity: shown.mic
        scale: 0.5 + 0.5 * shown.mic
    }

    Text {
        objectName: "stopGlyph"
        anchors.centerIn: parent
        text: Symbols.stopFill
        font.family: BrandFonts.symbolFamily
        font.pixelSize: 38 * button.unit
        font.weight: Font.Medium
        color: "white"
        opacity: shown.stop
        scale: 0.5 + 0.5 * shown.stop
    }

    Spinner {
        objectName: "spinner"
        anchors.centerIn: parent
        running: button.processing
        color: "white"
        opacity: shown.spinner
    }
}
