import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The record button with its level meter and status line. A press on the button starts a take
// and its release decides whether it was a hold or a tap; assistive technologies and the
// keyboard reach the same take.
ColumnLayout {
    id: cluster

    required property RecordViewState recordState
    property real buttonSize: 208

    spacing: 8

    AccessibleButton {
        id: control

        objectName: "recordControl"
        Layout.alignment: Qt.AlignHCenter
        // Room below for the halo, which swells to 1.324 times the button while recording.
        Layout.bottomMargin: cluster.buttonSize * 0.17
        implicitWidth: cluster.buttonSize
        implicitHeight: cluster.buttonSize
        activeFocusOnTab: true
        label: qsTr("Record")
        value: {
            switch (cluster.recordState.phase) {
            case RecordPhase.Recording:
                return qsTr("Recording")
            case RecordPhase.Processing:
                return qsTr("Transcribing")
            default:
                return qsTr("Ready")
            }
        }
        hint: qsTr("Double-tap to start, double-tap again to finish")
        onPressAction: cluster.recordState.toggleRecording()

        // Space works like a press of the button: held, it is hold-to-talk.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space) {
                if (!event.isAutoRepeat) {
                    cluster.recordState.pressDown()
                }
                event.accepted = true
            }
        }
        Keys.onReleased: event => {
            if (event.key === Qt.Key_Space) {
                if (!event.isAutoRepeat) {
                    cluster.recordState.pressUp()
                }
                event.accepted = true
            }
        }

        RecordButton {
            id: button

            anchors.fill: parent
            phase: cluster.recordState.phase
            level: cluster.recordState.displayLevel
            size: cluster.buttonSize
        }

        // Every report of the pressed state goes to the screen, which acts on the first.
        MouseArea {
            objectName: "pressArea"
            anchors.fill: parent
            containmentMask: button
            preventStealing: true
            onPressed: cluster.recordState.pressDown()
            onPositionChanged: cluster.recordState.pressDown()
            onReleased: cluster.recordState.pressUp()
            onCanceled: cluster.recordState.pressUp()
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Brand.rose
            visible: control.activeFocus
        }
    }

    LevelMeter {
        Layout.alignment: Qt.AlignHCenter
        level: cluster.recordState.displayLevel
        active: cluster.recordState.phase === RecordPhase.Recording
    }

    StatusLine {
        Layout.fillWidth: true
        Layout.minimumWidth: cluster.buttonSize
        text: cluster.recordState.statusText
    }
}
