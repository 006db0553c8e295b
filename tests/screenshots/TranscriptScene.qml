import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views

// A transcript opened from the History list, read or, after Edit, in its editor.
Item {
    id: scene

    // "reading" or "editing".
    required property string moment
    required property bool dark
    required property TranscriptDetailState detailState

    width: 420
    height: 720
    Component.onCompleted: {
        Appearance.dark = dark
        if (moment === "editing") {
            detailState.toggleEditing()
        }
    }

    TranscriptDetailView {
        anchors.fill: parent
        detailState: scene.detailState
    }
}
