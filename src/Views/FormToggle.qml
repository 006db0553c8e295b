import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// A form row that switches one stored value: its label and a switch that always shows `value`,
// also when a change is refused.
RowLayout {
    id: row

    property string text
    property bool value

    signal toggledTo(bool on)

    spacing: 12

    Text {
        Layout.fillWidth: true
        text: row.text
        font: BrandFonts.brandBody
        color: Brand.ink
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }

    FormSwitch {
        objectName: "switch"
        checked: row.value
        Accessible.name: row.text
        onToggled: {
            row.toggledTo(checked)
            checked = Qt.binding(() => row.value)
        }
    }
}
