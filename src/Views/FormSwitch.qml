import QtQuick
import QtQuick.Templates as T
import Tolvan.DesignSystem

// A switch in the brand's colours: a blush track while on.
T.Switch {
    id: control

    implicitWidth: implicitIndicatorWidth + leftPadding + rightPadding
    implicitHeight: implicitIndicatorHeight + topPadding + bottomPadding
    padding: 2
    focusPolicy: Qt.TabFocus

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding
        implicitWidth: 38
        implicitHeight: 22
        radius: height / 2
        color: control.checked ? Brand.blush : Brand.surfaceMuted
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Brand.rose : Brand.hairline

        Behavior on color {
            ColorAnimation { duration: 120 }
        }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height - 4
            height: width
            radius: width / 2
            color: "white"
            border.width: 1
            border.color: Brand.hairline

            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }
}
