import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem

// "Transcript deleted" with its Undo, on a capsule. Both read at the subheadline size, a point
// below the body text.
Rectangle {
    id: banner

    signal undo()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 24
    radius: height / 2
    color: Brand.surface
    border.width: 1
    border.color: Brand.hairline

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Text {
            text: qsTr("Transcript deleted")
            font.family: BrandFonts.brandBody.family
            font.pointSize: BrandFonts.brandBody.pointSize - 1
            font.weight: Font.Medium
            color: Brand.ink
        }

        Item {
            Layout.fillWidth: true
        }

        T.Button {
            id: undoButton

            objectName: "undoButton"
            text: qsTr("Undo")
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            leftPadding: 12
            rightPadding: 12
            topPadding: 4
            bottomPadding: 4
            focusPolicy: Qt.TabFocus
            font.family: BrandFonts.brandBody.family
            font.pointSize: BrandFonts.brandBody.pointSize - 1
            font.weight: Font.DemiBold
            onClicked: banner.undo()

            contentItem: Text {
                text: undoButton.text
                font: undoButton.font
                color: Brand.blush
                Accessible.ignored: true
            }

            background: Rectangle {
                radius: height / 2
                color: undoButton.down ? Brand.hairline : Brand.blushSoft
                border.width: undoButton.visualFocus ? 2 : 0
                border.color: Brand.rose
            }
        }
    }
}
