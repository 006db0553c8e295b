// The editor's loader makes its component in a context of its own, which a bound component
// forbids (Qt 6.4); it reaches this file's ids unbound.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem
import Tolvan.Views

// One transcript in full: selectable while reading, in an editor while editing. Edit/Done
// switches between the two; the menu copies or shares the text shown, draft included. All state
// lives in `detailState`, a TranscriptDetailState.
Item {
    id: view

    required property TranscriptDetailState detailState
    readonly property TranscriptEntry entry: detailState.entry

    signal back()

    Rectangle {
        anchors.fill: parent
        color: Brand.canvas
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 12
            Layout.topMargin: 12
            Layout.bottomMargin: 4
            spacing: 4

            SymbolButton {
                objectName: "backButton"
                symbol: Symbols.chevronLeft
                symbolSize: 26
                accessibleName: qsTr("Back")
                onClicked: view.back()
            }

            Text {
                Layout.fillWidth: true
                text: qsTr("Transcript")
                font: BrandFonts.brandTitle
                color: Brand.ink
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            T.Button {
                id: editButton

                objectName: "editButton"
                text: view.detailState.isEditing ? qsTr("Done") : qsTr("Edit")
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: 32
                leftPadding: 8
                rightPadding: 8
                focusPolicy: Qt.TabFocus
                // The subheadline size: a point below the body text.
                font.family: BrandFonts.brandBody.family
                font.pointSize: BrandFonts.brandBody.pointSize - 1
                font.weight: Font.DemiBold
                onClicked: view.detailState.toggleEditing()

                contentItem: Text {
                    text: editButton.text
                    font: editButton.font
                    color: Brand.blush
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }

                background: Rectangle {
                    radius: 8
                    color: editButton.down ? Brand.blushSoft : "transparent"
                    border.width: editButton.visualFocus ? 2 : 0
                    border.color: Brand.rose
                }
            }

            SymbolButton {
                id: moreButton

                objectName: "moreButton"
                symbol: Symbols.ellipsisCircle
                accessibleName: qsTr("More")
                onClicked: moreMenu.popup(moreButton, 0, moreButton.height)
            }
        }

        ScrollView {
            id: scroll

            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            // The card, 16 points from the edges on every side.
            Item {
                implicitWidth: scroll.availableWidth
                implicitHeight: card.implicitHeight + 32

                SoftCard {
                    id: card

                    x: 16
                    y: 16
                    width: parent.width - 32
                    padding: 16
                    radius: 18

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 8

                        Text {
                            objectName: "createdAtText"
                            Layout.fillWidth: true
                            text: view.entry ? TranscriptFormats.dateAndTime(view.entry.createdAt) : ""
                            font.family: BrandFonts.brandCaption.family
                            font.pointSize: BrandFonts.brandCaption.pointSize
                            font.weight: Font.Medium
                            color: Brand.inkSecondary
                        }

                        TextEdit {
                            objectName: "readingText"
                            Layout.fillWidth: true
                            visible: !view.detailState.isEditing
                            text: view.entry ? view.entry.text : ""
                            readOnly: true
                            selectByMouse: true
                            selectByKeyboard: true
                            activeFocusOnTab: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            font: BrandFonts.brandBody
                            color: Brand.ink
                            selectionColor: Brand.blush
                            selectedTextColor: Brand.ink
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        Loader {
                            id: editorLoader

                            function takeFocus() {
                                const editor = item as TextArea
                                if (editor !== null && view.detailState.editorFocused) {
                                    editor.forceActiveFocus()
                                    editor.cursorPosition = editor.length
                                }
                            }

                            Layout.fillWidth: true
                            active: view.detailState.isEditing
                            visible: active
                            // Editing starts with the whole text in the focused editor.
                            onLoaded: takeFocus()

                            Connections {
                                target: view.detailState

                                function onEditorFocusedChanged() {
                                    editorLoader.takeFocus()
                                }
                            }

                            sourceComponent: TextArea {
                                id: editor

                                objectName: "transcriptEditor"
                                text: view.detailState.draft
                                implicitHeight: Math.max(160, contentHeight + topPadding + bottomPadding)
                                font: BrandFonts.brandBody
                                color: Brand.ink
                                selectionColor: Brand.blush
                                selectedTextColor: Brand.ink
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.Wrap
                                // Its text lines up with the date above it.
                                padding: 0
                                leftPadding: 0
                                rightPadding: 0
                                topPadding: 0
                                bottomPadding: 0
                                background: null
                                Accessible.name: qsTr("Transcript, editable. %1").arg(text)
                                onTextChanged: {
                                    if (text !== view.detailState.draft) {
                                        view.detailState.draft = text
                                    }
                                }
                                onActiveFocusChanged: view.detailState.editorFocused = activeFocus

                                cursorDelegate: Rectangle {
                                    width: 2
                                    color: Brand.blush
                                    visible: editor.activeFocus && editor.cursorVisible
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: moreMenu

        objectName: "detailMenu"
        // Kept inside the window, however near its edge it opens.
        margins: 8

        SymbolMenuItem {
            objectName: "copyItem"
            text: qsTr("Copy")
            symbol: Symbols.docOnDoc
            onTriggered: view.detailState.copy()
        }

        SymbolMenuItem {
            objectName: "shareItem"
            text: qsTr("Share")
            symbol: Symbols.squareAndArrowUp
            onTriggered: shareMenu.popup(moreButton, 0, moreButton.height)
        }
    }

    ShareMenu {
        id: shareMenu

        objectName: "detailShareMenu"
        onCopyChosen: view.detailState.copyToShare()
        onSaveChosen: textExport.saveAs(qsTr("Transcript.txt"), () => view.detailState.currentText)
    }

    TextExport {
        id: textExport
    }

    Shortcut {
        sequences: [StandardKey.Back] // qmllint disable unqualified
        enabled: view.visible
        onActivated: view.back()
    }
}
