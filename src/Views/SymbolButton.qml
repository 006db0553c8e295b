import QtQuick
import QtQuick.Templates as T
import Tolvan.DesignSystem

// A button that shows only a symbol. Its accessible name says what it does; the symbol sits
// where `alignment` puts it in the button's area, all of which takes the click.
T.AbstractButton {
    id: control

    property string symbol
    property color tint: Brand.blush
    property real symbolSize: 20
    property int alignment: Qt.AlignCenter
    required property string accessibleName
    // A new symbol replaces the old one with a quick shrink and grow.
    property bool replacementEffect: false

    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: clicked()

    Behavior on symbol {
        enabled: control.replacementEffect

        SequentialAnimation {
            NumberAnimation { target: glyph; property: "scale"; to: 0.5; duration: 90 }
            PropertyAction {}
            NumberAnimation { target: glyph; property: "scale"; to: 1; duration: 110 }
        }
    }

    contentItem: Text { // qmllint disable deferred-property-id
        id: glyph

        text: control.symbol
        font.family: BrandFonts.symbolFamily
        font.pixelSize: control.symbolSize
        color: control.tint
        horizontalAlignment: control.alignment & Qt.AlignHorizontal_Mask
        verticalAlignment: Qt.AlignVCenter
        Accessible.ignored: true
    }

    background: Rectangle {
        radius: 8
        color: control.down ? Brand.blushSoft : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Brand.rose
    }
}
