import QtQuick
import QtQuick.Window
import Tolvan.DesignSystem

// The one window; its title carries the recording badge.
Window {
    id: window

    required property var settings
    required property var controller
    required property var alerts
    required property var recordState
    required property var contentState
    required property var historyState
    required property var settingsState
    required property var loginItem
    required property var notices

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
        settings: window.settings
        controller: window.controller
        recordState: window.recordState
        contentState: window.contentState
        historyState: window.historyState
        settingsState: window.settingsState
        loginItem: window.loginItem
        notices: window.notices
    }
}
