import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tolvan.DesignSystem
import Tolvan.Views

// The global shortcut as a key cap: a click records the next key pressed with a modifier, Esc
// or a second click cancels, and Reset goes back to the default shortcut. All state lives in
// `recorderState`, a ShortcutRecorderState, which outlives the control.
ColumnLayout {
    id: recorder

    required property ShortcutRecorderState recorderState
    readonly property bool recording: recorderState.isRecording
    // Recording ends when the control leaves the screen, so no key press is kept from the app.
    readonly property bool shown: visible && Window.window !== null && Window.window.visible
    readonly property real captionPoints: BrandFonts.brandCaption.pointSize
    readonly property string keyCapToolTip: recording
                                            ? qsTr("Hold Ctrl, Alt, Shift or Meta and press a key")
                                            : qsTr("Click to record a new shortcut")

    onShownChanged: {
        if (!shown) {
            recorderState.stopRecording()
        }
    }
    Component.onDestruction: recorderState.stopRecording()

    spacing: 4

    RowLayout {
        spacing: 8

        T.Button {
            id: keyCap

            objectName: "keyCap"
            implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            topPadding: 4
            bottomPadding: 4
            leftPadding: 8
            rightPadding: 8
            // A click keeps the keyboard focus where it was: a focused key cap would take the
            // auto-repeat of a just recorded shortcut's key for another click.
            focusPolicy: Qt.TabFocus
            text: recorder.recording ? qsTr("Press keys…") : recorder.recorderState.label
            font.family: BrandFonts.brandBody.family
            font.pointSize: BrandFonts.brandBody.pointSize
            font.weight: Font.DemiBold
            Accessible.name: recorder.recording ? text
                                                : qsTr("Shortcut %1").arg(recorder.recorderState.label)
            Accessible.description: qsTr("Click to record a new shortcut")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: recorder.keyCapToolTip
            onClicked: recorder.recorderState.toggleRecording()

            contentItem: Text {
                text: keyCap.text
                font: keyCap.font
                color: recorder.recording ? Brand.blush : Brand.ink
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }

            background: Rectangle {
                radius: 12
                color: recorder.recording ? Brand.blushSoft : Brand.surfaceMuted
                border.width: keyCap.visualFocus ? 2 : 0
                border.color: Brand.rose
            }
        }

        LabelButton {
            objectName: "resetButton"
            visible: !recorder.recording && recorder.recorderState.canReset
            plain: true
            tint: Brand.blush
            text: qsTr("Reset")
            font.family: BrandFonts.brandCaption.family
            font.pointSize: recorder.captionPoints
            font.weight: Font.DemiBold
            onClicked: recorder.recorderState.reset()
        }

        Text {
            objectName: "escHint"
            visible: recorder.recording
            text: qsTr("Esc to cancel")
            font: BrandFonts.brandCaption
            color: Brand.inkTertiary
        }
    }

    // Below the row rather than over what follows it: the form is narrow and the message long.
    Text {
        objectName: "rejection"
        Layout.fillWidth: true
        Layout.preferredWidth: 200
        visible: recorder.recorderState.rejection !== ""
        text: recorder.recorderState.rejection
        font: BrandFonts.brandCaption
        color: Brand.rose
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
