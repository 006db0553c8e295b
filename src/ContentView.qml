import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan
import Tolvan.DesignSystem
import Tolvan.Views

// The window's content: the Record, History and Settings tabs, opening on Record, and the
// first-run keyboard-control primer over them.
Item {
    id: root

    required property RecordViewState recordState
    required property ContentViewState contentState
    required property HistoryViewState historyState
    required property SettingsViewState settingsState
    // The start-at-login switch.
    required property LoginItem loginItem
    required property StorageNotices notices
    readonly property real minimumWidth: recordView.minimumWidth
    readonly property real minimumHeight: recordView.minimumHeight + tabs.implicitHeight
    // Each time the window comes to be shown, the content appears.
    readonly property bool shown: Window.window !== null && Window.window.visible
    property bool appeared: false

    function noticeAppearance() {
        if (shown !== appeared) {
            appeared = shown
            if (appeared) {
                contentState.appear()
                if (notices) {
                    notices.appear()
                }
            } else {
                startAfresh()
            }
        }
    }

    // Once closed, the window opens again as new: on Record, with no detail, page or search
    // left open.
    function startAfresh() {
        recordState.disappear()
        tabs.currentIndex = 0
        historyView.startAfresh()
        settingsView.startAfresh()
    }

    onShownChanged: noticeAppearance()
    Component.onCompleted: noticeAppearance()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            RecordView {
                id: recordView

                recordState: root.recordState
                notices: root.notices
            }

            HistoryView {
                id: historyView

                historyState: root.historyState
                notices: root.notices
            }

            SettingsView {
                id: settingsView

                settingsState: root.settingsState
                loginItem: root.loginItem
            }
        }

        TabBar {
            id: tabs

            Layout.fillWidth: true
            currentIndex: 0
            background: CanvasToolbarBackground {}

            Repeater {
                model: [
                    { label: qsTr("Record"), symbol: Symbols.micFill },
                    { label: qsTr("History"), symbol: Symbols.clock },
                    { label: qsTr("Settings"), symbol: Symbols.gearshape },
                ]

                TabButton {
                    id: tab

                    required property var modelData
                    readonly property color tint: checked ? Brand.blush : Brand.inkTertiary

                    text: modelData.label
                    topPadding: 8
                    bottomPadding: 8
                    background: Item {}

                    contentItem: Column {
                        spacing: 2

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData.symbol
                            font.family: BrandFonts.symbolFamily
                            font.pixelSize: 22
                            color: tab.tint
                            Accessible.ignored: true
                        }

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.text
                            font: BrandFonts.brandCaption
                            color: tab.tint
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    // Above the sheets too: with the defaults back, the microphone primer comes again.
    Popup {
        parent: Overlay.overlay
        z: 1
        visible: root.notices !== undefined && root.notices !== null
                 && root.notices.settingsMessage !== ""
        closePolicy: Popup.NoAutoClose
        padding: 0
        background: null
        x: 20
        y: parent ? parent.height - height - tabs.height - 12 : 0
        width: parent ? parent.width - 40 : 0

        StorageNotice {
            objectName: "settingsNotice"
            width: parent ? parent.width : 0
            message: root.notices ? root.notices.settingsMessage : ""
            dismissible: true
            onDismissed: root.notices.dismissSettingsMessage()
        }
    }

    Sheet {
        objectName: "accessibilityPrimerSheet"
        visible: root.contentState.showAccessibilityPrimer

        AccessibilityPrimerView {
            width: parent ? parent.width : 0
            primerState: root.contentState.accessibilityPrimer
            onDismiss: root.contentState.dismissAccessibilityPrimer()
        }
    }
}
