pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tolvan.Views

// The History tab: the list of stored transcripts, and a transcript's detail pushed over it
// when its card is clicked. All state lives in `historyState`, a HistoryViewState.
Item {
    id: view

    required property HistoryViewState historyState
    property StorageNotices notices

    // A reopened window shows the list, unfiltered by words.
    function startAfresh() {
        stack.pop(null, StackView.Immediate)
        historyState.searchText = ""
    }

    StackView {
        id: stack

        objectName: "historyStack"
        anchors.fill: parent
        initialItem: HistoryList {
            historyState: view.historyState
            notices: view.notices
            onEntryOpened: entry => {
                view.historyState.openDetail(entry)
                stack.push(detailPage)
            }
        }
    }

    Component {
        id: detailPage

        TranscriptDetailView {
            detailState: view.historyState.detail
            onBack: stack.pop()
            // However it leaves, an unsaved draft goes with it.
            StackView.onRemoved: detailState.close()
        }
    }
}
