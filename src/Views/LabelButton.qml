import QtQuick
import QtQuick.Templates as T
import Tolvan.DesignSystem

// A small button in the brand's colours: an optional symbol and a label, on a soft pill, or as
// plain text.
T.Button {
    id: control

    // A glyph of Symbols; none when empty.
    property string symbol
    property bool plain: false
    property color tint: Brand.rose

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: plain ? 4 : 12
    rightPadding: leftPadding
    topPadding: 6
    bottomPadding: 6
    focusPolicy: Qt.TabFocus
    font: BrandFonts.brandBody
    opacity: enabled ? 1 : 0.45

    contentItem: Row { // qmllint disable deferred-property-id
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            text: control.symbol
            font.family: BrandFonts.symbolFamily
            font.pixelSize: label.font.pixelSize > 0 ? label.font.pixelSize + 3 : 17
            color: control.tint
            Accessible.ignored: true
        }

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.tint
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        visible: !control.plain
        radius: height / 2
        color: control.down ? Brand.blush : Brand.blushSoft
        border.width: control.visualFocus ? 2 : 0
        border.color: Brand.rose
    }
}
