import QtQuick
import QtQuick.Layouts
import Tolvan.Views

// Content that comes with a move and a fade and makes room for itself as it comes, and goes the
// same way. It exists only while it shows.
Item {
    id: reveal

    property bool shown: false
    property Component sourceComponent
    property int duration: ScreenMotion.easeInOutDuration
    property var easing: ScreenMotion.easeInOut
    // 0 gone, 1 in place; a spring overshoots a little.
    property real progress: shown ? 1 : 0

    Behavior on progress {
        NumberAnimation {
            duration: reveal.duration
            easing: reveal.easing
        }
    }

    Layout.fillWidth: true
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight * Math.max(progress, 0)
    visible: progress > 0
    clip: progress < 1

    Loader {
        id: loader

        anchors.left: parent.left
        anchors.right: parent.right
        // Room the layout gives beyond the content, the content fills.
        height: Math.max(implicitHeight, reveal.height)
        active: reveal.shown || reveal.progress > 0
        sourceComponent: reveal.sourceComponent
        opacity: Math.min(Math.max(reveal.progress, 0), 1)
        transform: Translate {
            y: (1 - reveal.progress) * 16
        }
    }
}
