import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The latest transcript, editable in place. Leaving the editor saves a changed text back.
SoftCard {
    id: card

    required property RecordViewState recordState

    objectName: "latestCard"
    padding: 16
    radius: 18

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            spacing: 6

            SectionHeader {
                title: qsTr("Latest")
                Accessible.ignored: true
            }

            LabelButton {
                objectName: "doneButton"
                visible: card.recordState.editorFocused
                plain: true
                text: qsTr("Done")
                onClicked: card.recordState.editorFocused = false
            }

            Text {
                visible: !card.recordState.editorFocused
                text: Symbols.checkmarkSealFill
                font.family: BrandFonts.symbolFamily
                font.pixelSize: 18
                color: Brand.sage
                Accessible.ignored: true
            }
        }

        ScrollView {
            id: scroll

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 48
            Layout.preferredHeight: Math.min(editor.implicitHeight, 200)
            contentWidth: availableWidth

            TextArea {
                id: editor

                objectName: "transcriptEditor"
                text: card.recordState.lastTranscript
                font: BrandFonts.brandBody
                color: Brand.ink
                selectionColor: Brand.blush
                selectedTextColor: Brand.ink
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                padding: 0
                background: null
                Accessible.name: qsTr("Latest transcript, editable. %1").arg(text)
                onTextChanged: {
                    if (text !== card.recordState.lastTranscript) {
                        card.recordState.lastTranscript = text
                    }
                }
                onActiveFocusChanged: card.recordState.editorFocused = activeFocus

                // A take's start takes the focus away from the editor too.
                Connections {
                    target: card.recordState

                    function onEditorFocusedChanged() {
                        if (!card.recordState.editorFocused) {
                            editor.focus = false
                        }
                    }
                }
            }
        }
    }
}
