import QtQuick
import Tolvan.DesignSystem

// A thin bar that fills with an input's level, 0…1. Decoration beside the microphone choice:
// hidden from assistive technologies.
Rectangle {
    id: bar

    property real level: 0

    implicitHeight: 4
    radius: height / 2
    color: Brand.hairline
    Accessible.ignored: true

    Rectangle {
        height: parent.height
        radius: parent.radius
        width: parent.width * Math.max(0, Math.min(bar.level, 1))
        color: Brand.sage
    }
}
