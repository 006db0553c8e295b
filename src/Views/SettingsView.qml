// Its components are instantiated by loaders, stacks and views that are not of this file, which
// a bound component forbids; they reach this file's ids as unbound components do.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// The Settings tab: one scrolling form whose switches write straight into the settings, the
// shortcut recorder, the two word lists on pages of their own, and the state of the global
// shortcut and of the permissions. `settingsState` is a SettingsViewState; `loginItem`, when
// given, is the app's start-at-login choice (isEnabled, errorMessage, refresh()).
Item {
    id: view

    required property var settingsState
    property var loginItem: null
    readonly property var settings: settingsState.settings
    readonly property ShortcutRecorderState recorderState: settingsState.shortcutRecorder
    // Shown in a window that is shown; each time it comes to be, and each time its window
    // becomes active again, what may have changed outside the app is looked at again.
    readonly property bool shown: visible && Window.window !== null && Window.window.visible
    readonly property bool windowActive: Window.active
    property bool appeared: false
    // The window lost the focus while the screen was shown, so its coming back is news.
    property bool wentInactive: false

    function noticeAppearance() {
        if (shown !== appeared) {
            appeared = shown
            if (appeared) {
                refresh()
            }
        }
    }

    function refresh() {
        settingsState.refreshPermissions()
        if (loginItem) {
            loginItem.refresh()
        }
    }

    // A reopened window shows the top page.
    function startAfresh() {
        pages.pop(null, StackView.Immediate)
    }

    function openEditor(editorState) {
        pages.push(editorPage, { editorState: editorState })
    }

    onShownChanged: noticeAppearance()
    onWindowActiveChanged: {
        if (!shown) {
            return
        }
        if (!windowActive) {
            wentInactive = true
        } else if (wentInactive) {
            wentInactive = false
            refresh()
        }
    }
    Component.onCompleted: noticeAppearance()

    Rectangle {
        anchors.fill: parent
        color: Brand.canvas
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The navigation bar: the page's title, the way back, and the page's own action.
        CanvasToolbarBackground {
            Layout.fillWidth: true
            implicitHeight: 48

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8

                LabelButton {
                    objectName: "backButton"
                    visible: pages.depth > 1
                    plain: true
                    tint: Brand.blush
                    symbol: Symbols.chevronLeft
                    text: qsTr("Settings")
                    onClicked: pages.pop()
                }

                Text {
                    objectName: "navigationTitle"
                    Layout.fillWidth: true
                    text: pages.currentItem ? pages.currentItem.title : "" // qmllint disable type
                    font: BrandFonts.brandTitle
                    color: Brand.ink
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                LabelButton {
                    objectName: "resetListButton"
                    visible: pages.currentItem !== null && pages.currentItem.showsReset === true // qmllint disable type
                    plain: true
                    tint: Brand.blush
                    text: qsTr("Reset")
                    onClicked: pages.currentItem.resetList() // qmllint disable type
                }
            }
        }

        StackView {
            id: pages

            objectName: "pages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            initialItem: formPage
        }
    }

    Component {
        id: editorPage

        StringListEditor {}
    }

    Component {
        id: formPage

        Flickable {
            id: form

            readonly property string title: qsTr("Settings")

            objectName: "settingsForm"
            contentWidth: width
            contentHeight: sections.implicitHeight + 8 + 24
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sections

                x: 16
                y: 8
                width: form.width - 32
                spacing: 24

                FormSection {
                    objectName: "systemWideDictation"
                    title: qsTr("System-wide dictation")
                    footer: qsTr("Press your shortcut in any app to start a take, and again to stop "
                                 + "— or, with “Hold while speaking”, hold it down while you "
                                 + "speak and let go to deliver. "
                                 + "Tolvan must be running. Without keyboard control access the "
                                 + "transcript still lands on your clipboard — you press Ctrl+V "
                                 + "yourself.")

                    FormToggle {
                        objectName: "globalHotKeyToggle"
                        Layout.fillWidth: true
                        text: qsTr("Dictate with %1 anywhere").arg(view.recorderState.label)
                        value: view.settings.globalHotKeyEnabled
                        onToggledTo: on => view.settings.globalHotKeyEnabled = on
                    }

                    FormRow {
                        Layout.fillWidth: true
                        text: qsTr("Shortcut")

                        ShortcutRecorderView {
                            objectName: "shortcutRecorder"
                            recorderState: view.recorderState
                        }
                    }

                    FormChoice {
                        objectName: "shortcutActionChoice"
                        Layout.fillWidth: true
                        text: qsTr("Shortcut action")
                        enabled: view.settingsState.canHoldShortcut
                        model: [qsTr("Press to start, press again to stop"),
                                qsTr("Hold while speaking")]
                        currentIndex: view.settings.holdToTalk
                                      && view.settingsState.canHoldShortcut ? 1 : 0
                        onActivated: index => {
                            view.settings.holdToTalk = index === 1
                            currentIndex = Qt.binding(() => view.settings.holdToTalk
                                                      && view.settingsState.canHoldShortcut
                                                      ? 1 : 0)
                        }
                    }

                    Text {
                        objectName: "holdUnavailable"
                        Layout.fillWidth: true
                        visible: !view.settingsState.canHoldShortcut
                        text: qsTr("Holding the shortcut isn't available here: this desktop "
                                   + "reports only presses, so press once to start and again to "
                                   + "stop.")
                        font: BrandFonts.brandCaption
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }

                    FormRow {
                        objectName: "hotKeyStatusRow"
                        Layout.fillWidth: true
                        text: qsTr("Status")
                        value: view.settingsState.hotKeyStatus
                    }

                    Text {
                        objectName: "hotKeyGuidance"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: view.settingsState.hotKeyGuidance
                        font: BrandFonts.brandCaption
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }

                    RowLayout {
                        objectName: "configurationLineRow"
                        Layout.fillWidth: true
                        visible: view.settingsState.configurationLine !== ""
                        spacing: 8

                        TextEdit {
                            objectName: "configurationLine"
                            Layout.fillWidth: true
                            text: view.settingsState.configurationLine
                            readOnly: true
                            selectByMouse: true
                            font.family: "monospace"
                            font.pointSize: BrandFonts.brandCaption.pointSize
                            color: Brand.ink
                            wrapMode: TextEdit.WrapAnywhere
                        }

                        LabelButton {
                            objectName: "copyConfigurationLineButton"
                            plain: true
                            tint: Brand.blush
                            text: qsTr("Copy")
                            onClicked: view.settingsState.copyConfigurationLine()
                        }
                    }

                    LabelButton {
                        objectName: "addDesktopKeybindingButton"
                        visible: view.settingsState.offersDesktopKeybinding
                                 && !view.settingsState.desktopKeybindingWritten
                        plain: true
                        tint: Brand.blush
                        text: qsTr("Add to GNOME Shortcuts")
                        onClicked: view.settingsState.addDesktopKeybinding()
                    }

                    FormToggle {
                        objectName: "startAtLoginToggle"
                        Layout.fillWidth: true
                        visible: view.loginItem !== null
                        text: qsTr("Start at login")
                        value: view.loginItem ? view.loginItem.isEnabled : false
                        onToggledTo: on => view.loginItem.isEnabled = on
                    }

                    Text {
                        objectName: "startAtLoginError"
                        Layout.fillWidth: true
                        visible: view.loginItem !== null && view.loginItem.errorMessage !== ""
                        text: view.loginItem ? view.loginItem.errorMessage : ""
                        font: BrandFonts.brandCaption
                        color: Brand.rose
                        wrapMode: Text.Wrap
                    }

                    FormRow {
                        objectName: "pasteStatusRow"
                        Layout.fillWidth: true
                        text: qsTr("Paste into other apps")
                        value: view.settingsState.pasteStatus
                    }

                    Text {
                        objectName: "pasteGuidance"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: view.settingsState.pasteGuidance
                        font: BrandFonts.brandCaption
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }

                    FormLinkRow {
                        objectName: "terminalWindowsRow"
                        Layout.fillWidth: true
                        visible: view.settingsState.namesFocusedWindow
                        text: qsTr("Terminal windows")
                        value: String(view.settingsState.terminalWindows.count)
                        onClicked: view.openEditor(view.settingsState.terminalWindows)
                    }

                    FormToggle {
                        objectName: "pasteWithControlShiftVToggle"
                        Layout.fillWidth: true
                        visible: !view.settingsState.namesFocusedWindow
                        text: qsTr("Paste with Ctrl+Shift+V")
                        value: view.settings.pasteWithControlShiftV
                        onToggledTo: on => view.settings.pasteWithControlShiftV = on
                    }

                    Text {
                        objectName: "terminalPasteText"
                        Layout.fillWidth: true
                        text: view.settingsState.terminalPasteText
                        font: BrandFonts.brandCaption
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }

                    FormToggle {
                        objectName: "keepClipboardToggle"
                        Layout.fillWidth: true
                        text: qsTr("Keep my clipboard")
                        value: view.settings.keepClipboard
                        onToggledTo: on => view.settings.keepClipboard = on
                    }

                    Text {
                        objectName: "keepClipboardText"
                        Layout.fillWidth: true
                        text: view.settingsState.keepClipboardText
                        font: BrandFonts.brandCaption
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }

                    LabelButton {
                        objectName: "setUpPastingButton"
                        visible: !view.settingsState.accessibilityGranted
                        plain: true
                        tint: Brand.blush
                        text: qsTr("Set up pasting…")
                        onClicked: view.settingsState.openAccessibilityPrimer()
                    }
                }

                FormSection {
                    objectName: "recording"
                    title: qsTr("Recording")
                    footer: qsTr("Removes silent gaps before transcription, on device — so pauses "
                                 + "and dead air don't get processed.")

                    FormChoice {
                        id: microphoneRow

                        readonly property var choice: view.settingsState.microphoneChoice ?? null
                        // The bar follows the entry under the pointer while the list is open, the
                        // chosen one otherwise; metered only while the screen shows: no capture
                        // otherwise.
                        readonly property int meteredIndex: !view.shown ? -1
                                                            : microphoneRow.popup.visible
                                                              ? microphoneRow.highlightedIndex
                                                              : microphoneRow.currentIndex

                        objectName: "microphone"
                        Layout.fillWidth: true
                        visible: choice !== null
                        text: qsTr("Microphone")
                        model: microphoneRow.choice ? microphoneRow.choice.choices : []
                        currentIndex: microphoneRow.choice ? microphoneRow.choice.currentIndex : 0
                        onActivated: index => {
                            microphoneRow.choice.choose(index)
                            // Choosing breaks the binding; the state stays the source.
                            currentIndex = Qt.binding(() => microphoneRow.choice
                                                      ? microphoneRow.choice.currentIndex : 0)
                        }
                        onMeteredIndexChanged: {
                            if (choice) {
                                choice.meter(meteredIndex)
                            }
                        }
                        onChoiceChanged: {
                            if (choice) {
                                choice.meter(meteredIndex)
                            }
                        }

                        LevelBar {
                            objectName: "microphoneLevel"
                            width: parent.width
                            level: microphoneRow.choice ? microphoneRow.choice.level : 0
                        }
                    }

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Trim silence")
                        value: view.settings.trimSilence
                        onToggledTo: on => view.settings.trimSilence = on
                    }
                }

                // The players are paused over the session bus, which needs no keyboard
                // control, so this section asks for nothing.
                FormSection {
                    objectName: "playback"
                    title: qsTr("Playback")
                    footer: qsTr("When a take starts, whatever is playing (Music, Spotify, a video in "
                                 + "your browser) pauses. It carries on when you finish.")

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Pause music while recording")
                        value: view.settings.pausePlaybackWhileRecording
                        onToggledTo: on => view.settings.pausePlaybackWhileRecording = on
                    }
                }

                FormSection {
                    objectName: "transcriptCleanup"
                    title: qsTr("Transcript cleanup")
                    footer: qsTr("Strip filler words and correct names or jargon in new transcripts "
                                 + "— all on device.")

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Remove filler words")
                        value: view.settings.removeFillerWords
                        onToggledTo: on => view.settings.removeFillerWords = on
                    }

                    FormLinkRow {
                        objectName: "fillerWordsRow"
                        Layout.fillWidth: true
                        text: qsTr("Filler words")
                        value: String(view.settingsState.fillerWords.count)
                        onClicked: view.openEditor(view.settingsState.fillerWords)
                    }

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Correct with vocabulary")
                        value: view.settings.correctWithVocabulary
                        onToggledTo: on => view.settings.correctWithVocabulary = on
                    }

                    FormLinkRow {
                        objectName: "customVocabularyRow"
                        Layout.fillWidth: true
                        text: qsTr("Custom vocabulary")
                        value: String(view.settingsState.customVocabulary.count)
                        onClicked: view.openEditor(view.settingsState.customVocabulary)
                    }
                }

                FormSection {
                    objectName: "output"
                    title: qsTr("Output")
                    footer: qsTr("“New line per sentence” puts each sentence on its own line with a "
                                 + "blank line between, so a pasted transcript is already formatted. "
                                 + "“Spoken line breaks” turns the words “new line” and “new "
                                 + "paragraph”, said on their own, into a line break and an empty "
                                 + "line. "
                                 + "“Append trailing space” adds a space to the end of each "
                                 + "transcript, so when you dictate several in a row the words don't "
                                 + "run together.")

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Copy transcript automatically")
                        value: view.settings.copyToClipboard
                        onToggledTo: on => view.settings.copyToClipboard = on
                    }

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("New line per sentence")
                        value: view.settings.paragraphPerSentence
                        onToggledTo: on => view.settings.paragraphPerSentence = on
                    }

                    FormToggle {
                        objectName: "spokenLineBreaksToggle"
                        Layout.fillWidth: true
                        text: qsTr("Spoken line breaks")
                        value: view.settings.spokenLineBreaks
                        onToggledTo: on => view.settings.spokenLineBreaks = on
                    }

                    FormToggle {
                        Layout.fillWidth: true
                        text: qsTr("Append trailing space")
                        value: view.settings.appendTrailingSpace
                        onToggledTo: on => view.settings.appendTrailingSpace = on
                    }
                }

                FormSection {
                    objectName: "privacy"
                    title: qsTr("Privacy")

                    FormRow {
                        objectName: "microphoneRow"
                        Layout.fillWidth: true
                        text: qsTr("Microphone")
                        value: view.settingsState.microphoneStatus
                    }

                    Text {
                        objectName: "privacyText"
                        Layout.fillWidth: true
                        text: qsTr("Recording and transcription happen entirely on this device. "
                                   + "Transcripts are stored locally with SQLite and never leave "
                                   + "your computer.")
                        font.family: BrandFonts.brandBody.family
                        font.pointSize: BrandFonts.brandBody.pointSize - 1
                        color: Brand.inkSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Sheet {
        objectName: "accessibilityPrimerSheet"
        visible: view.settingsState.showAccessibilityPrimer

        AccessibilityPrimerView {
            width: parent ? parent.width : 0
            primerState: view.settingsState.accessibilityPrimer
            onDismiss: view.settingsState.dismissAccessibilityPrimer()
        }
    }
}
