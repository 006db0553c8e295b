import QtQuick
import QtQuick.Window
import Tolvan
import Tolvan.DesignSystem
import Tolvan.Views

// The one window; its title carries the recording badge.
Window {
    id: window

    required property DesktopAlerts alerts
    required property RecordViewState recordState
    required property ContentViewState contentState
    required property HistoryViewState historyState
    required property SettingsViewState settingsState
    required property LoginItem loginItem
    required property StorageNotices notices

    width: 420
    height: 720
    minimumWidth: content.minimumWidth
    minimumHeight: content.minimumHeight
    visible: true
    color: Brand.canvas
    title: alerts.badgeLabel === "" ? "Tolvan" : "Tolvan " + alerts.badgeLabel

    Shortcut {
        sequences: [StandardKey.Quit] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    ContentView {
        id: content
        anchors.fill: parent
        recordState: window.recordState
        contentState: window.contentState
        historyState: window.historyState
        settingsState: window.settingsState
        loginItem: window.loginItem
        notices: window.notices
    }
}
