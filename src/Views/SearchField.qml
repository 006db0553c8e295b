import QtQuick
import QtQuick.Controls
import Tolvan.DesignSystem

// A search field: a magnifying glass, the typed text and its prompt, on a soft rounded field.
TextField {
    id: field

    placeholderText: qsTr("Search transcripts")
    placeholderTextColor: Brand.inkTertiary
    font: BrandFonts.brandBody
    color: Brand.ink
    selectionColor: Brand.blush
    selectedTextColor: Brand.ink
    leftPadding: 32
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText

    background: Rectangle {
        radius: 10
        color: Brand.surface
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Brand.blush : Brand.hairline

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            text: Symbols.magnifyingglass
            font.family: BrandFonts.symbolFamily
            font.pixelSize: 17
            color: Brand.inkTertiary
            Accessible.ignored: true
        }
    }
}
