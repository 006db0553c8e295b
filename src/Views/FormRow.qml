import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// A form row: its label and, at the trailing edge, a value or the controls given as children.
RowLayout {
    id: row

    property string text
    property string value
    default property alias trailing: trailingRow.data

    spacing: 12

    Text {
        Layout.fillWidth: true
        text: row.text
        font: BrandFonts.brandBody
        color: Brand.ink
        wrapMode: Text.Wrap
    }

    Text {
        objectName: "value"
        visible: row.value !== ""
        text: row.value
        font: BrandFonts.brandBody
        color: Brand.inkSecondary
        horizontalAlignment: Text.AlignRight
        Accessible.name: row.text + ": " + row.value
    }

    Row {
        id: trailingRow

        visible: children.length > 0
        spacing: 8
    }
}
