import QtQuick
import QtQuick.Controls
import Tolvan.DesignSystem

// A menu item with a symbol before its label, in its tint; a destructive one reads in rose.
MenuItem {
    id: item

    property string symbol
    property bool destructive: false
    property color tint: destructive ? Brand.rose : Brand.ink

    font: BrandFonts.brandBody
    Accessible.name: text

    contentItem: Row {
        spacing: 8
        opacity: item.enabled ? 1 : 0.45

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            text: item.symbol
            font.family: BrandFonts.symbolFamily
            font.pixelSize: 18
            color: item.tint
            Accessible.ignored: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.destructive ? Brand.rose : Brand.ink
            Accessible.ignored: true
        }
    }
}
