import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// Says why the microphone is needed before the system is asked for it. Its one button goes on.
Rectangle {
    id: primer

    // The platform's names stay out of the sentences, as values put into them.
    //: Put into "on this %1": the device Tolvan runs on.
    readonly property string platformDevice: qsTr("computer")
    //: Put into "Next, %1 will ask": what asks for the microphone.
    readonly property string platformName: qsTr("your system")
    readonly property real footnotePoints: BrandFonts.brandBody.pointSize - 1

    // "Enable microphone" was pressed.
    signal continued()

    color: Brand.canvas
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        Item {
            Layout.fillHeight: true
        }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 120
            implicitHeight: 120
            radius: 60
            color: Brand.blushSoft

            Text {
                anchors.centerIn: parent
                text: Symbols.micFill
                font.family: BrandFonts.symbolFamily
                font.pointSize: BrandFonts.brandDisplay.pointSize * 1.6
                color: Brand.blush
                Accessible.ignored: true
            }
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("Your voice, your device")
            font: BrandFonts.brandTitle
            color: Brand.ink
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("Tolvan turns your speech into text using the microphone and an "
                       + "on-device speech model. Recording and transcription happen entirely "
                       + "on this %1 — audio never leaves your device.").arg(primer.platformDevice)
            font: BrandFonts.brandBody
            color: Brand.inkSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillHeight: true
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("Next, %1 will ask for microphone access.").arg(primer.platformName)
            font.family: BrandFonts.brandBody.family
            font.pointSize: primer.footnotePoints
            color: Brand.inkTertiary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        PrimerButton {
            objectName: "enableMicrophoneButton"
            Layout.fillWidth: true
            text: qsTr("Enable microphone")
            onClicked: primer.continued()
        }
    }
}
