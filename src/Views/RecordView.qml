// Reveal's loader makes the components passed to it in a context of its own, which a bound
// component forbids (Qt 6.4); they reach this file's ids unbound.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The Record tab: the record button with its meter and status, the running take's words or the
// latest transcript, and what went wrong. Upright, everything stacks under the app's name;
// wider than tall, the controls stand beside the cards. All state lives in `recordState`.
Item {
    id: view

    required property RecordViewState recordState
    // Without notices nothing is told.
    property StorageNotices notices
    readonly property bool landscape: width > height
    // The smallest size each layout still fits its controls and a card in: upright, the large
    // button above a card; wider than tall, the small button beside one.
    readonly property real minimumWidth: landscape ? 460 : 208 + 2 * margins
    readonly property real minimumHeight: landscape ? 320 : 560
    readonly property real margins: 20
    // Shown in a window that is shown; each time it comes to be, the screen appears.
    readonly property bool shown: visible && Window.window !== null && Window.window.visible
    property bool appeared: false

    function noticeAppearance() {
        if (shown !== appeared) {
            appeared = shown
            if (appeared) {
                recordState.appear()
            }
        }
    }

    onShownChanged: noticeAppearance()
    Component.onCompleted: noticeAppearance()

    Rectangle {
        anchors.fill: parent
        color: Brand.canvas
    }

    Loader {
        anchors.fill: parent
        anchors.margins: view.margins
        sourceComponent: view.landscape ? landscapeLayout : portraitLayout
    }

    Component {
        id: portraitLayout

        ColumnLayout {
            spacing: 16

            Text {
                text: "tolvan"
                font: BrandFonts.brandDisplay
                color: Brand.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            // The controls make way while the transcript is being edited.
            Item {
                Layout.fillHeight: true
                Layout.maximumHeight: Math.max(cluster.progress, 0) * 100000
            }

            Reveal {
                id: cluster

                shown: !view.recordState.editorFocused
                duration: ScreenMotion.focusSpringDuration
                easing: ScreenMotion.focusSpring
                sourceComponent: RecordCluster {
                    recordState: view.recordState
                    buttonSize: 208
                }
            }

            CardStack {
                Layout.fillWidth: true
                Layout.fillHeight: view.recordState.editorFocused
                recordState: view.recordState
            }

            Item {
                Layout.fillHeight: !view.recordState.editorFocused
            }
        }
    }

    Component {
        id: landscapeLayout

        RowLayout {
            spacing: 24

            RecordCluster {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: !cards.hasContent
                recordState: view.recordState
                buttonSize: 150
            }

            ScrollView {
                id: scroll

                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: cards.hasContent
                contentWidth: availableWidth

                CardStack {
                    id: cards

                    width: scroll.availableWidth
                    recordState: view.recordState
                }
            }
        }
    }

    StorageNotice {
        objectName: "historyNoticeInRecord"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: view.margins
        message: view.notices && view.notices.showsHistoryMessageInRecord
                 ? view.notices.historyMessage : ""
        dismissible: true
        onDismissed: view.notices.dismissHistoryMessageInRecord()
    }

    Sheet {
        objectName: "permissionPrimerSheet"
        fillsWindow: true
        visible: view.recordState.showPermissionPrimer

        PermissionPrimerView {
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            onContinued: view.recordState.continueFromPermissionPrimer()
        }
    }
}
