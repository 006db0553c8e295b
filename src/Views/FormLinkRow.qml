import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem
import Tolvan.Views

// A form row that opens another page: its label, a value and a chevron.
T.AbstractButton {
    id: row

    property string value

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 2
    bottomPadding: 2
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Link
    Accessible.name: text + ", " + value

    contentItem: RowLayout {
        spacing: 8

        Text {
            Layout.fillWidth: true
            text: row.text
            font: BrandFonts.brandBody
            color: Brand.ink
            Accessible.ignored: true
        }

        Text {
            objectName: "value"
            text: row.value
            font: BrandFonts.brandBody
            color: Brand.inkSecondary
            Accessible.ignored: true
        }

        Text {
            // chevron_right
            text: "\ue5cc"
            font.family: BrandFonts.symbolFamily
            font.pixelSize: 20
            color: Brand.inkTertiary
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: 8
        color: row.down ? Brand.surfaceMuted : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Brand.rose
    }
}
