import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem
import Tolvan.Views

// One stored transcript in the History list: when it was made, its first three lines, how long
// it ran, and buttons to favourite and copy it. A click anywhere else opens it; assistive
// technologies read it as one element.
SoftCard {
    id: card

    required property string transcriptText
    required property date createdAt
    required property real duration
    required property bool favorite
    // The list's keyboard focus is on this card.
    property bool highlighted: false

    signal opened()
    signal favoriteToggled()
    signal copied()
    signal menuRequested(real x, real y)

    readonly property alias justCopied: copiedIndicator.justCopied

    padding: 16
    radius: 18
    // Sized by its column alone: the click area beside it has no size of its own.
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight
    objectName: "transcriptCard"
    Accessible.role: Accessible.ListItem
    // The card the keyboard acts on, so that a screen reader says which one Delete would delete.
    Accessible.focusable: true
    Accessible.focused: highlighted
    Accessible.selectable: true
    Accessible.selected: highlighted
    Accessible.name: TranscriptFormats.weekdayDayMonth(createdAt) + ", " + TranscriptFormats.time(createdAt)
                     + ", " + transcriptText + ", " + TranscriptFormats.duration(duration)

    CopiedIndicator {
        id: copiedIndicator
    }

    // Under the contents, so it only gets the clicks the buttons leave, and over the padding
    // too. It can't sit in the background: the card itself takes clicks that reach it first.
    MouseArea {
        objectName: "cardArea"
        anchors.fill: parent
        anchors.margins: -card.padding
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const point = mapToItem(card, mouse.x, mouse.y)
                card.menuRequested(point.x, point.y)
            } else {
                card.opened()
            }
        }
    }

    Rectangle {
        parent: card.background
        anchors.fill: parent
        visible: card.highlighted
        radius: card.radius
        color: "transparent"
        border.width: 2
        border.color: Brand.blush
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                text: TranscriptFormats.weekdayDayMonth(card.createdAt)
                font.family: BrandFonts.brandCaption.family
                font.pointSize: BrandFonts.brandCaption.pointSize
                font.weight: Font.Medium
                color: Brand.inkSecondary
                Accessible.ignored: true
            }

            Text {
                text: TranscriptFormats.time(card.createdAt)
                font: BrandFonts.brandCaption
                color: Brand.inkTertiary
                Accessible.ignored: true
            }

            Item {
                Layout.fillWidth: true
            }

            SymbolButton {
                objectName: "favoriteButton"
                implicitWidth: 36
                implicitHeight: 32
                alignment: Qt.AlignRight
                symbol: card.favorite ? Symbols.heartFill : Symbols.heart
                tint: card.favorite ? Brand.blush : Brand.inkTertiary
                symbolSize: 18
                accessibleName: card.favorite ? qsTr("Unfavorite") : qsTr("Favorite")
                onClicked: card.favoriteToggled()

                replacementEffect: true
            }
        }

        Text {
            objectName: "cardText"
            Layout.fillWidth: true
            text: card.transcriptText
            font: BrandFonts.brandBody
            color: Brand.ink
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                text: Symbols.waveform
                font.family: BrandFonts.symbolFamily
                // The second caption size, a point below the first.
                font.pointSize: BrandFonts.brandCaption.pointSize - 1
                color: Brand.inkTertiary
                Accessible.ignored: true
            }

            Text {
                objectName: "durationText"
                text: TranscriptFormats.duration(card.duration)
                font: BrandFonts.brandCaption
                color: Brand.inkTertiary
                Accessible.ignored: true
            }

            Item {
                Layout.fillWidth: true
            }

            T.Button {
                id: copyButton

                objectName: "copyButton"
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: 32
                leftPadding: 4
                rightPadding: 4
                focusPolicy: Qt.TabFocus
                text: card.justCopied ? qsTr("Copied") : qsTr("Copy")
                font.family: BrandFonts.brandCaption.family
                font.pointSize: BrandFonts.brandCaption.pointSize
                font.weight: Font.Medium
                Accessible.name: qsTr("Copy transcript")
                onClicked: {
                    card.copied()
                    copiedIndicator.justCopied = true
                }

                contentItem: Row { // qmllint disable deferred-property-id
                    spacing: 4

                    Text {
                        id: copyGlyph

                        anchors.verticalCenter: parent.verticalCenter
                        text: card.justCopied ? Symbols.checkmark : Symbols.docOnDoc
                        font.family: BrandFonts.symbolFamily
                        font.pixelSize: 14
                        color: card.justCopied ? Brand.sage : Brand.blush
                        Accessible.ignored: true

                        Behavior on text {
                            SequentialAnimation {
                                NumberAnimation { target: copyGlyph; property: "scale"; to: 0.5; duration: 90 }
                                PropertyAction {}
                                NumberAnimation { target: copyGlyph; property: "scale"; to: 1; duration: 110 }
                            }
                        }

                        Behavior on color {
                            ColorAnimation { duration: ScreenMotion.easeInOutDuration; easing: ScreenMotion.easeInOut }
                        }
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: copyButton.text
                        font: copyButton.font
                        color: copyGlyph.color
                        Accessible.ignored: true
                    }
                }

                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: copyButton.visualFocus ? 2 : 0
                    border.color: Brand.rose
                }
            }
        }
    }
}
