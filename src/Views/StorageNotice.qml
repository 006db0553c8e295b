import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// What is wrong with a store and where things are kept meanwhile, with an OK that puts it away
// where the user may do so.
SoftCard {
    id: notice

    property string message
    property bool dismissible: false

    signal dismissed()

    padding: 14
    radius: 16
    visible: message !== ""
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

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
                objectName: "storageNoticeMessage"
                Layout.fillWidth: true
                text: notice.message
                font: BrandFonts.brandBody
                color: Brand.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }

        LabelButton {
            objectName: "storageNoticeOK"
            Layout.alignment: Qt.AlignRight
            visible: notice.dismissible
            text: qsTr("OK")
            onClicked: notice.dismissed()
        }
    }
}
