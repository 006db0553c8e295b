pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem
import Tolvan.Views

// A form row that picks one of its choices: its label and, at the trailing edge, the current
// choice in the value colour with an up-down chevron. A click, Space, Enter or an arrow opens the
// list on a card, the arrows move in it, Enter or Space takes the choice and Esc closes it.
// The value is as wide as the longest choice where the row has room beside its label; where it
// has not, the label wraps between its words before the choice shown is cut with "…", and the
// list shows every choice in full. Items given as children go in a column under the value, as
// wide as it.
T.ComboBox {
    id: row

    property string text
    default property alias underValue: underValueColumn.data
    // The list was opened by an Enter not yet let go of.
    property bool openedByEnter: false

    // The chevron's and the check mark's.
    readonly property real symbolWidth: 20
    readonly property real chevronSpacing: 4
    readonly property real widestChoice: widest(row.model, row.count, metrics.font)
    readonly property real fullValueWidth: widestChoice + chevronSpacing + symbolWidth
    readonly property real shownValueWidth: widthOf(row.displayText, metrics.font)
                                            + chevronSpacing + symbolWidth
    readonly property real longestLabelWord: longestWord(row.text, metrics.font)
    // As wide as the longest choice where the label keeps its line; else what the label leaves,
    // though never narrower than the choice shown while the label can wrap between its words.
    readonly property real valueWidth: {
        // A pixel to spare, since the layout puts the label on whole pixels.
        const besideLabel = availableWidth - contentRow.spacing - Math.ceil(label.implicitWidth)
                            - 1
        const besideWrappedLabel = availableWidth - contentRow.spacing - longestLabelWord - 1
        const wanted = Math.max(Math.min(fullValueWidth, besideLabel), shownValueWidth)
        return Math.max(0, Math.floor(Math.min(wanted, fullValueWidth, besideWrappedLabel)))
    }

    // The model and the font are given for the bindings' sake: textAt() and advanceWidth() say
    // nothing when the choices or the font change.
    function widthOf(text: string, font: font): real {
        return Math.ceil(metrics.advanceWidth(text))
    }

    function widest(model, count: int, font: font): real {
        let width = 0
        for (let i = 0; i < count; ++i) {
            width = Math.max(width, widthOf(row.textAt(i), font))
        }
        return width
    }

    function longestWord(text: string, font: font): real {
        return Math.max(0, ...text.split(/\s+/).map(word => widthOf(word, font)))
    }

    // What the row would take with room to spare, whatever width it is given.
    implicitWidth: leftPadding + label.implicitWidth + contentRow.spacing + fullValueWidth
                   + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 2
    bottomPadding: 2
    font: BrandFonts.brandBody
    Accessible.name: row.text
    Accessible.onPressAction: row.popup.visible ? row.popup.close() : row.popup.open()
    // Enter and the arrows open the list first, so no choice is taken unseen; letting go of the
    // Enter that opened it takes nothing either.
    Keys.onPressed: event => {
        const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (!row.popup.visible && (enter || event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            row.openedByEnter = enter
            row.popup.open()
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (enter && row.openedByEnter) {
            row.openedByEnter = false
            event.accepted = true
        }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        id: contentRow

        spacing: 12

        FontMetrics {
            id: metrics

            font: row.font
        }

        Text {
            id: label

            objectName: "label"
            Layout.fillWidth: true
            Layout.minimumWidth: row.longestLabelWord
            text: row.text
            font: row.font
            color: Brand.ink
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }

        Column {
            id: valueColumn

            Layout.preferredWidth: row.valueWidth
            Layout.minimumWidth: row.valueWidth
            Layout.maximumWidth: row.valueWidth
            spacing: 4

            Row {
                spacing: row.chevronSpacing
                opacity: row.enabled ? 1 : 0.45

                Text {
                    objectName: "value"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.valueWidth - row.chevronSpacing - row.symbolWidth
                    text: row.displayText
                    font: row.font
                    color: Brand.inkSecondary
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    // What assistive technologies read as the combo box's value.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.symbolWidth
                    text: Symbols.chevronUpDown
                    font.family: BrandFonts.symbolFamily
                    font.pixelSize: 20
                    color: Brand.inkTertiary
                    Accessible.ignored: true
                }
            }

            Column {
                id: underValueColumn

                width: parent.width
            }
        }
    }

    background: Rectangle {
        radius: 8
        color: row.down ? Brand.surfaceMuted : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Brand.rose
    }

    delegate: T.ItemDelegate {
        id: item

        required property int index
        readonly property bool chosen: row.currentIndex === index

        objectName: "choice" + index
        width: ListView.view.width
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        padding: 8
        text: row.textAt(index)
        font: row.font
        highlighted: row.highlightedIndex === index
        Accessible.name: text

        contentItem: RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: row.symbolWidth
                text: Symbols.checkmark
                opacity: item.chosen ? 1 : 0
                font.family: BrandFonts.symbolFamily
                font.pixelSize: 18
                color: Brand.rose
                Accessible.ignored: true
            }

            Text {
                objectName: "choiceText"
                Layout.fillWidth: true
                text: item.text
                font: item.font
                color: item.chosen ? Brand.rose : Brand.ink
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }

        background: Rectangle {
            radius: 8
            color: item.highlighted || item.down ? Brand.surfaceMuted : "transparent"
        }
    }

    // Under the value, on its outer edge, and wide enough for every choice in full while the
    // window is.
    popup: T.Popup {
        // The widest choice with an entry's check mark, spacing and padding around it.
        readonly property real listWidth: row.widestChoice + row.symbolWidth + 8 + 2 * 8
                                          + leftPadding + rightPadding
        readonly property real windowWidth: row.Window.window ? row.Window.width : listWidth

        x: valueColumn.x + valueColumn.width / 2 > contentRow.width / 2
           ? contentRow.x + valueColumn.x + valueColumn.width - width
           : contentRow.x + valueColumn.x
        y: row.height + 4
        width: Math.min(Math.max(row.valueWidth, listWidth), windowWidth - leftMargin - rightMargin)
        height: Math.min(implicitHeight, row.Window.height - topMargin - bottomMargin)
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        margins: 8
        padding: 6

        contentItem: ListView {
            implicitHeight: contentHeight
            clip: true
            model: row.delegateModel // qmllint disable type
            currentIndex: row.highlightedIndex
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
        }

        // A card lifted off the form by a soft shadow, since the form's cards are of its colour.
        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.margins: -2
                anchors.topMargin: 0
                anchors.bottomMargin: -4
                radius: 14
                color: Qt.rgba(0, 0, 0, Appearance.dark ? 0.35 : 0.08)
            }

            Rectangle {
                anchors.fill: parent
                color: Brand.surface
                radius: 12
                border.width: 1
                border.color: Brand.hairline
            }
        }
    }
}
