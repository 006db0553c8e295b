import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem

// What the History tab shows instead of a list: a symbol on a soft disc, a title and a message,
// read as one by assistive technologies.
ColumnLayout {
    id: emptyState

    required property string systemImage
    required property string title
    required property string message

    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + message

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 96
        implicitHeight: 96
        radius: 48
        color: Brand.blushSoft

        Text {
            anchors.centerIn: parent
            text: emptyState.systemImage
            font.family: BrandFonts.symbolFamily
            font.pointSize: BrandFonts.brandDisplay.pointSize * 1.6
            color: Brand.blush
            Accessible.ignored: true
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        Text {
            Layout.fillWidth: true
            text: emptyState.title
            font: BrandFonts.brandTitle
            color: Brand.ink
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }

        Text {
            Layout.fillWidth: true
            text: emptyState.message
            font: BrandFonts.brandBody
            color: Brand.inkSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
