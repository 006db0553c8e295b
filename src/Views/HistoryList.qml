pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The History list: title, favourites filter and actions, the search field, the cards or an
// empty state, and the undo banner. What a desktop has instead of swipes: each card's context
// menu (also on the Menu key), and the keys Delete, Ctrl+C and Enter on the focused card.
Item {
    id: page

    required property HistoryViewState historyState
    // A StorageNotices; without one nothing is told.
    property StorageNotices notices
    // Shown in a window that is shown; leaving makes a pending deletion final.
    readonly property bool shown: visible && Window.window !== null && Window.window.visible

    signal entryOpened(var entry)

    onShownChanged: {
        if (!shown) {
            historyState.disappear()
        }
    }

    // Rows close and reopen with a deletion and its undo, not with a search.
    function withRowMotion(action) {
        rowMotion.restart()
        action()
    }

    function deleteEntry(entry) {
        withRowMotion(() => historyState.deleteEntry(entry))
    }

    Timer {
        id: rowMotion

        interval: ScreenMotion.easeInOutDuration + 50
    }

    Rectangle {
        anchors.fill: parent
        color: Brand.canvas
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            Layout.topMargin: 12
            spacing: 4

            Text {
                Layout.fillWidth: true
                text: qsTr("History")
                font: BrandFonts.brandTitle
                color: Brand.ink
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            SymbolButton {
                objectName: "favoritesFilterButton"
                symbol: page.historyState.favoritesOnly ? Symbols.heartFill : Symbols.heart
                accessibleName: page.historyState.favoritesOnly ? qsTr("Show all transcripts")
                                                                : qsTr("Show favorites")
                onClicked: page.historyState.favoritesOnly = !page.historyState.favoritesOnly
            }

            SymbolButton {
                id: moreButton

                objectName: "moreButton"
                symbol: Symbols.ellipsisCircle
                accessibleName: qsTr("More")
                onClicked: moreMenu.popup(moreButton, 0, moreButton.height)
            }
        }

        SearchField {
            id: search

            objectName: "searchField"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: page.historyState.searchText
            onTextEdited: page.historyState.searchText = text
        }

        StorageNotice {
            objectName: "historyNotice"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            message: page.notices ? page.notices.historyMessage : ""
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                objectName: "historyList"
                anchors.fill: parent
                visible: !page.historyState.showsEmptyHistory
                         && !page.historyState.showsEmptyFavorites
                clip: true
                // Item models have no type qmllint knows in Qt 6.4.
                model: page.historyState.filtered // qmllint disable type
                activeFocusOnTab: true
                keyNavigationEnabled: true
                currentIndex: -1
                topMargin: 4
                bottomMargin: banner.visible ? banner.height + 16 : 4
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Transcripts")

                remove: rowMotion.running ? closing : null
                add: rowMotion.running ? opening : null
                displaced: rowMotion.running ? moving : null

                Transition {
                    id: closing

                    NumberAnimation {
                        property: "opacity"
                        to: 0
                        duration: ScreenMotion.easeInOutDuration
                        easing: ScreenMotion.easeInOut
                    }
                }

                Transition {
                    id: opening

                    NumberAnimation {
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: ScreenMotion.easeInOutDuration
                        easing: ScreenMotion.easeInOut
                    }
                }

                Transition {
                    id: moving

                    NumberAnimation {
                        property: "y"
                        duration: ScreenMotion.easeInOutDuration
                        easing: ScreenMotion.easeInOut
                    }
                    NumberAnimation {
                        property: "opacity"
                        to: 1
                        duration: ScreenMotion.easeInOutDuration
                    }
                }

                delegate: Item {
                    id: row

                    required property int index
                    required property TranscriptEntry entry
                    required property string text
                    required property date createdAt
                    required property real duration
                    required property bool favorite

                    width: ListView.view.width
                    height: card.implicitHeight + 8

                    TranscriptCard {
                        id: card

                        x: 16
                        y: 4
                        width: row.width - 32
                        transcriptText: row.text
                        createdAt: row.createdAt
                        duration: row.duration
                        favorite: row.favorite
                        highlighted: list.activeFocus && row.ListView.isCurrentItem
                        onOpened: page.entryOpened(row.entry)
                        onFavoriteToggled: page.historyState.toggleFavorite(row.entry)
                        onCopied: page.historyState.copy(row.entry)
                        onMenuRequested: (x, y) => {
                            list.currentIndex = row.index
                            cardMenu.entry = row.entry
                            cardMenu.popup(card, x, y)
                        }
                    }
                }

                Keys.onPressed: event => {
                    const entry = currentItem ? currentItem.entry : null
                    if (entry === null) {
                        return
                    }
                    if (event.key === Qt.Key_Delete) {
                        page.deleteEntry(entry)
                    } else if (event.matches(StandardKey.Copy)) {
                        page.historyState.copy(entry)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        page.entryOpened(entry)
                    } else if (event.key === Qt.Key_Menu) {
                        cardMenu.entry = entry
                        cardMenu.popup(currentItem, 16, 16)
                    } else {
                        return
                    }
                    event.accepted = true
                }
                onActiveFocusChanged: {
                    if (activeFocus && currentIndex < 0 && count > 0) {
                        currentIndex = 0
                    }
                }
            }

            HistoryEmptyState {
                objectName: "emptyHistory"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 360)
                visible: page.historyState.showsEmptyHistory
                systemImage: Symbols.textBubble
                title: qsTr("No transcripts yet")
                message: qsTr("Your transcripts will collect here.\nTap the mic on the Record tab to start.")
            }

            HistoryEmptyState {
                objectName: "emptyFavorites"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 360)
                visible: page.historyState.showsEmptyFavorites
                systemImage: Symbols.heartSlash
                title: qsTr("No favorites yet")
                message: qsTr("Favorite transcripts to keep them close.")
            }

            UndoDeleteBanner {
                id: banner

                // 0 gone, 1 in place.
                property real progress: page.historyState.hasPendingDeletion ? 1 : 0

                objectName: "undoBanner"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.bottomMargin: 8
                visible: progress > 0
                opacity: progress
                transform: Translate {
                    y: (1 - banner.progress) * (banner.height + 8)
                }
                onUndo: page.withRowMotion(() => page.historyState.undoDelete())

                Behavior on progress {
                    NumberAnimation {
                        duration: ScreenMotion.easeInOutDuration
                        easing: ScreenMotion.easeInOut
                    }
                }
            }
        }
    }

    Menu {
        id: moreMenu

        objectName: "moreMenu"
        // Kept inside the window, however near its edge it opens.
        margins: 8

        SymbolMenuItem {
            objectName: "exportAllItem"
            text: qsTr("Export all")
            symbol: Symbols.squareAndArrowUp
            enabled: page.historyState.hasListedEntries
            onTriggered: shareMenu.popup(moreButton, 0, moreButton.height)
        }

        SymbolMenuItem {
            objectName: "deleteAllItem"
            text: qsTr("Delete all")
            symbol: Symbols.trash
            destructive: true
            enabled: page.historyState.hasEntries
            onTriggered: page.historyState.confirmDeleteAll = true
        }
    }

    ShareMenu {
        id: shareMenu

        objectName: "exportShareMenu"
        onCopyChosen: page.historyState.copyExportText()
        onSaveChosen: textExport.saveAs(qsTr("Transcripts.txt"), () => page.historyState.exportText())
    }

    TextExport {
        id: textExport
    }

    // The actions a card's swipes would offer on a touch screen.
    Menu {
        id: cardMenu

        property TranscriptEntry entry

        objectName: "cardMenu"
        // Kept inside the window, however near its edge it opens.
        margins: 8

        SymbolMenuItem {
            objectName: "favoriteItem"
            text: cardMenu.entry && cardMenu.entry.favorite ? qsTr("Unfavorite") : qsTr("Favorite")
            symbol: cardMenu.entry && cardMenu.entry.favorite ? Symbols.heartSlash : Symbols.heart
            tint: Brand.blush
            onTriggered: page.historyState.toggleFavorite(cardMenu.entry)
        }

        SymbolMenuItem {
            objectName: "deleteItem"
            text: qsTr("Delete")
            symbol: Symbols.trash
            destructive: true
            onTriggered: page.deleteEntry(cardMenu.entry)
        }

        SymbolMenuItem {
            objectName: "copyItem"
            text: qsTr("Copy")
            symbol: Symbols.docOnDoc
            tint: Brand.sage
            onTriggered: page.historyState.copy(cardMenu.entry)
        }
    }

    DeleteAllDialog {
        objectName: "deleteAllDialog"
        historyState: page.historyState
    }

    Shortcut {
        sequences: [StandardKey.Find] // qmllint disable unqualified
        enabled: page.shown
        onActivated: search.forceActiveFocus()
    }
}
