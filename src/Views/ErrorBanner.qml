import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// What went wrong with the last take, and what can be done about it: transcribe the kept take
// again, or enable the microphone.
SoftCard {
    id: banner

    required property RecordViewState recordState

    objectName: "errorBanner"
    padding: 14
    radius: 16
    // What a screen reader announces; the text alone has no name of its own.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: recordState.errorMessage

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            spacing: 8

            Text {
                Layout.alignment: Qt.AlignTop
                text: Symbols.exclamationmarkCircleFill
                font.family: BrandFonts.symbolFamily
                font.pixelSize: 20
                color: Brand.rose
                Accessible.ignored: true
            }

            Text {
                objectName: "errorMessage"
                Layout.fillWidth: true
                text: banner.recordState.errorMessage
                font: BrandFonts.brandBody
                color: Brand.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            visible: banner.recordState.canRetry || banner.recordState.micDenied

            LabelButton {
                objectName: "retryButton"
                visible: banner.recordState.canRetry
                enabled: banner.recordState.retryEnabled
                symbol: Symbols.arrowClockwise
                text: qsTr("Retry transcription")
                onClicked: banner.recordState.retryTranscription()
            }

            LabelButton {
                objectName: "openSettingsButton"
                visible: banner.recordState.micDenied
                symbol: Symbols.gear
                text: qsTr("Open Settings")
                onClicked: banner.recordState.openMicrophoneSettings()
            }
        }
    }
}
