import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tolvan.Views

// Saving a text to a file the user picks, starting in the documents folder. The text is asked
// for once the file is chosen, so it is the text of that moment.
Item {
    id: exporter

    property var textToSave: function () { return "" }

    function saveAs(fileName: string, text) {
        textToSave = text
        const suggested = TextFiles.suggestedFile(fileName)
        dialog.currentFolder = String(suggested).replace(/\/[^\/]*$/, "")
        dialog.selectedFile = suggested
        dialog.open()
    }

    FileDialog {
        id: dialog

        objectName: "saveDialog"
        // Found by itself only when the window already exists as the dialog is made.
        parentWindow: exporter.Window.window
        title: qsTr("Save as Text File")
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        defaultSuffix: "txt"
        nameFilters: [qsTr("Text files (*.txt)"), qsTr("All files (*)")]
        onAccepted: {
            const error = TextFiles.write(selectedFile, exporter.textToSave())
            if (error !== "") {
                failure.message = error
                failure.open()
            }
        }
    }

    Dialog {
        id: failure

        property string message

        objectName: "saveFailedDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(360, parent ? parent.width - 32 : 360)
        modal: true
        title: qsTr("Couldn't save the text file")
        standardButtons: Dialog.Ok

        Label {
            width: parent ? parent.width : 0
            text: failure.message
            wrapMode: Text.Wrap
        }
    }
}
