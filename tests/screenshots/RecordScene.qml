import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views

// The Record screen in one of the moments the documentation shows, or under the microphone
// primer of the first take; the program brings its state to the moment.
Item {
    id: scene

    required property RecordViewState recordState
    // "idle", "recording", "latest" or "primer".
    required property string moment
    required property bool dark

    width: 420
    height: 720
    Component.onCompleted: Appearance.dark = dark

    RecordView {
        anchors.fill: parent
        recordState: scene.recordState
    }
}
