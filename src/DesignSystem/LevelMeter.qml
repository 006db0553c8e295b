pragma ComponentBehavior: Bound

import QtQuick
import Tolvan.DesignSystem

// Seven bars that rise with the input level while a take records, each by its own weight, and
// rest low and faint otherwise. Decoration only: hidden from assistive technologies.
Item {
    id: meter

    property real level: 0
    property bool active: false

    readonly property var weights: [0.45, 0.7, 1.0, 0.82, 0.55, 0.92, 0.5]
    // Silence and below rest the bars; a level above 1 fills them.
    readonly property real clampedLevel: level <= 0 ? 0 : Math.min(level, 1)

    implicitWidth: bars.implicitWidth
    implicitHeight: 48
    Accessible.ignored: true

    // Level changes ease out; switching between active and resting does not animate.
    QtObject {
        id: shown

        property real level: meter.clampedLevel

        Behavior on level {
            enabled: !Appearance.reduceMotion

            NumberAnimation {
                duration: Motion.levelDuration
                easing: Motion.levelEaseOut
            }
        }
    }

    Row {
        id: bars

        // Unrounded, so the bars grow evenly about the middle.
        anchors.centerIn: parent
        anchors.alignWhenCentered: false
        spacing: 6

        Repeater {
            model: meter.weights.length

            Rectangle {
                required property int index

                objectName: "bar" + index
                anchors.verticalCenter: parent.verticalCenter
                anchors.alignWhenCentered: false
                width: 6
                height: meter.active
                        ? shown.level * 38 * meter.weights[index % meter.weights.length] + 8 : 8
                radius: width / 2
                color: meter.active ? Brand.rose : Brand.withOpacity(Brand.inkTertiary, 0.45)
            }
        }
    }
}
