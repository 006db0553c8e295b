import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The confirmation before every transcript goes. Only its "Delete all" deletes; closing it any
// other way changes nothing.
Dialog {
    id: dialog

    required property HistoryViewState historyState

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, parent ? parent.width - 32 : 380)
    modal: true
    onClosed: historyState.confirmDeleteAll = false
    Component.onCompleted: {
        if (historyState.confirmDeleteAll) {
            open()
        }
    }
    title: qsTr("Delete all transcripts?")
    padding: 20

    background: Rectangle {
        radius: 16
        color: Brand.surface
        border.width: 1
        border.color: Brand.hairline
    }

    header: Text {
        text: dialog.title
        font: BrandFonts.brandTitle
        color: Brand.ink
        wrapMode: Text.Wrap
        padding: 20
        bottomPadding: 0
    }

    // Opened and closed by the state, so the state and the dialog never disagree.
    Connections {
        target: dialog.historyState

        function onConfirmDeleteAllChanged() {
            if (dialog.historyState.confirmDeleteAll) {
                dialog.open()
            } else {
                dialog.close()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: qsTr("This permanently removes every transcript from this device. This can't be undone.")
            font: BrandFonts.brandBody
            color: Brand.inkSecondary
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            LabelButton {
                objectName: "cancelDeleteAllButton"
                text: qsTr("Cancel")
                plain: true
                tint: Brand.inkSecondary
                onClicked: dialog.close()
            }

            LabelButton {
                objectName: "confirmDeleteAllButton"
                text: qsTr("Delete all")
                tint: Brand.rose
                onClicked: {
                    dialog.historyState.deleteAll()
                    dialog.close()
                }
            }
        }
    }
}
