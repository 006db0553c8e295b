import QtQuick
import QtQuick.Templates as T
import Tolvan.DesignSystem

// The primers' main button: a white, semibold label on a blush pill as wide as it may be.
T.Button {
    id: control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16
    // The headline style: body size, semibold.
    font.family: BrandFonts.brandBody.family
    font.pointSize: BrandFonts.brandBody.pointSize
    font.weight: Font.DemiBold

    contentItem: Text {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    background: Rectangle {
        radius: height / 2
        color: control.down ? Brand.rose : Brand.blush
        border.width: control.visualFocus ? 2 : 0
        border.color: Brand.rose
    }
}
