import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views

// The History tab, with its cards, with a search typed, or with nothing stored yet.
Item {
    id: scene

    // "list", "search" or "empty".
    required property string moment
    required property bool dark
    required property HistoryViewState historyState

    width: 420
    height: 720
    Component.onCompleted: {
        Appearance.dark = dark
        if (moment === "search") {
            historyState.searchText = "design"
        }
    }

    HistoryView {
        anchors.fill: parent
        historyState: scene.historyState
    }
}
