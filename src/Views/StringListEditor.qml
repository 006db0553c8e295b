// The list makes its header and footer in a context of their own, which a bound component
// forbids (Qt 6.4); they reach this file's ids unbound.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// A page that edits one word list: a field to add an entry, and the entries, of which one or
// several chosen rows go at once with the Delete key or the context menu. All state lives in
// `editorState`, a StringListEditorState; the page only keeps which rows are chosen.
Item {
    id: editor

    required property StringListEditorState editorState
    // For the navigation bar.
    readonly property string title: editorState.title
    readonly property bool showsReset: editorState.canReset
    // Chosen rows, by position.
    property var selectedRows: []
    property int anchorRow: -1

    function resetList() {
        clearSelection()
        editorState.reset()
    }

    function deleteSelected() {
        if (selectedRows.length > 0) {
            const rows = selectedRows
            clearSelection()
            editorState.remove(rows)
        }
    }

    function clearSelection() {
        selectedRows = []
        anchorRow = -1
    }

    // A plain click chooses one row, Ctrl adds or removes one, Shift chooses a run.
    function choose(row, modifiers) {
        if (modifiers & Qt.ShiftModifier && anchorRow >= 0) {
            const rows = []
            for (let i = Math.min(anchorRow, row); i <= Math.max(anchorRow, row); ++i) {
                rows.push(i)
            }
            selectedRows = rows
            return
        }
        if (modifiers & Qt.ControlModifier) {
            selectedRows = selectedRows.includes(row) ? selectedRows.filter(r => r !== row)
                                                      : selectedRows.concat([row])
        } else {
            selectedRows = [row]
        }
        anchorRow = row
    }

    Component.onCompleted: editorState.discardNewItem()

    Rectangle {
        anchors.fill: parent
        color: Brand.canvas
    }

    ListView {
        id: list

        objectName: "entries"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        bottomMargin: 24
        clip: true
        model: editor.editorState.items
        activeFocusOnTab: true
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: editor.title

        Keys.onDeletePressed: editor.deleteSelected()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Backspace) {
                editor.deleteSelected()
                event.accepted = true
            }
        }

        header: ColumnLayout {
            width: ListView.view.width
            spacing: 8

            Item { implicitHeight: 8 }

            SoftCard {
                Layout.fillWidth: true
                padding: 10

                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8

                    TextField {
                        objectName: "newItemField"
                        Layout.fillWidth: true
                        placeholderText: editor.editorState.prompt
                        text: editor.editorState.newItem
                        font: BrandFonts.brandBody
                        color: Brand.ink
                        placeholderTextColor: Brand.inkTertiary
                        selectionColor: Brand.blush
                        selectedTextColor: Brand.ink
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        background: null
                        onTextEdited: editor.editorState.newItem = text
                        onAccepted: {
                            editor.editorState.add()
                            // The list's new current row takes the focus; the next entry is
                            // typed here.
                            forceActiveFocus()
                        }
                    }

                    LabelButton {
                        objectName: "addButton"
                        plain: true
                        enabled: editor.editorState.canAdd
                        // add_circle
                        symbol: "\ue147"
                        tint: enabled ? Brand.blush : Brand.inkTertiary
                        // The tint says it; the faded look would say it twice.
                        opacity: 1
                        Accessible.name: qsTr("Add")
                        onClicked: editor.editorState.add()
                    }
                }
            }

            Text {
                objectName: "footer"
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                text: editor.editorState.footer
                font: BrandFonts.brandCaption
                color: Brand.inkSecondary
                wrapMode: Text.Wrap
            }

            Item { implicitHeight: 8 }

            SectionHeader {
                objectName: "countHeader"
                Layout.leftMargin: 4
                visible: editor.editorState.count > 0
                title: editor.editorState.countHeader
            }

            Item { implicitHeight: 0 }
        }

        footer: SoftCard {
            width: ListView.view.width
            visible: editor.editorState.count === 0
            height: visible ? implicitHeight : 0

            Text {
                objectName: "emptyText"
                text: qsTr("Nothing added yet.")
                font: BrandFonts.brandBody
                color: Brand.inkSecondary
            }
        }

        delegate: Rectangle {
            id: entry

            required property int index
            required property string modelData
            readonly property bool selected: editor.selectedRows.includes(index)
            readonly property bool first: index === 0
            readonly property bool last: index === ListView.view.count - 1

            objectName: "entry" + index
            width: ListView.view.width
            implicitHeight: label.implicitHeight + 20
            radius: 12
            color: selected ? Brand.blushSoft : Brand.surface
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData
            Accessible.selected: selected
            Accessible.selectable: true

            // Square corners between rows, so that the entries read as one card.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: entry.first ? undefined : parent.top
                anchors.bottom: entry.last ? undefined : parent.bottom
                height: entry.first && entry.last ? 0 : parent.height / 2
                color: entry.color
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.bottom: parent.bottom
                visible: !entry.last
                height: 1
                color: Brand.hairline
            }

            Text {
                id: label

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                text: entry.modelData
                textFormat: Text.PlainText
                font: BrandFonts.brandBody
                color: Brand.ink
                elide: Text.ElideRight
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onPressed: mouse => {
                    list.forceActiveFocus()
                    if (mouse.button === Qt.RightButton) {
                        if (!entry.selected) {
                            editor.choose(entry.index, Qt.NoModifier)
                        }
                        rowMenu.popup()
                    } else {
                        editor.choose(entry.index, mouse.modifiers)
                    }
                }
            }
        }
    }

    Menu {
        id: rowMenu

        objectName: "rowMenu"

        MenuItem {
            objectName: "deleteItem"
            text: qsTr("Delete")
            onTriggered: editor.deleteSelected()
        }
    }
}
