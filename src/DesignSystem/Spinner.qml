pragma ComponentBehavior: Bound

import QtQuick

// An indeterminate progress spinner: eight ticks whose brightness runs round the circle.
Item {
    id: spinner

    property color color: "white"
    property bool running: true

    implicitWidth: 32
    implicitHeight: 32

    Repeater {
        model: 8

        Rectangle {
            id: tick

            required property int index

            x: (spinner.width - width) / 2
            width: spinner.width * 0.09
            height: spinner.height * 0.28
            radius: width / 2
            color: spinner.color
            // The tick at the head of the turn is the brightest.
            opacity: 0.15 + 0.85 * (index + 1) / 8
            transform: Rotation {
                origin.x: tick.width / 2
                origin.y: spinner.height / 2
                angle: tick.index * 45
            }
        }
    }

    RotationAnimator on rotation {
        running: spinner.running && spinner.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
