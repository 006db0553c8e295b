import QtQuick
import QtQuick.Controls
import Tolvan.DesignSystem

// Where a text can go: the clipboard, or a text file the user picks.
Menu {
    id: menu

    // Kept inside the window, however near its edge it opens.
    margins: 8

    signal copyChosen()
    signal saveChosen()

    SymbolMenuItem {
        objectName: "shareCopyItem"
        text: qsTr("Copy")
        symbol: Symbols.docOnDoc
        onTriggered: menu.copyChosen()
    }

    SymbolMenuItem {
        objectName: "shareSaveItem"
        text: qsTr("Save as Text File…")
        symbol: Symbols.squareAndArrowUp
        onTriggered: menu.saveChosen()
    }
}
