import QtQuick
import QtQuick.Window
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views

// The Settings screen over a stand-in state with the real settings, recorder and word-list
// editors in memory: its sections and texts, which rows each condition shows,
// switches that write the settings, the word-list pages, the shortcut recorder and the
// keyboard-control primer.
TestCase {
    id: testCase

    name: "SettingsView"
    width: 420
    height: 1800
    visible: true
    when: windowShown

    Component {
        id: screenComponent

        Item {
            property alias standIn: standIn
            property alias view: view

            anchors.fill: parent

            SettingsStateStandIn {
                id: standIn
            }

            SettingsView {
                id: view

                anchors.fill: parent
                settingsState: standIn
            }
        }
    }

    Component {
        id: loginItemComponent

        // Stands in for the start-at-login choice; one that `refuses` stays off and says why.
        QtObject {
            property bool isEnabled: false
            property string errorMessage
            property bool refuses: false
            property int refreshes: 0

            function refresh() { refreshes++ }
            onIsEnabledChanged: {
                if (refuses && isEnabled) {
                    isEnabled = false
                    errorMessage = "Couldn't write the autostart entry."
                }
            }
        }
    }

    function makeScreen(stateProperties) {
        const screen = createTemporaryObject(screenComponent, testCase)
        for (const name in stateProperties) {
            screen.standIn[name] = stateProperties[name]
        }
        return screen
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    function texts(item) {
        let all = []
        if (item.text !== undefined && item.visible && String(item.text) !== "") {
            all.push(String(item.text))
        }
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].visible) {
                all = all.concat(texts(item.children[i]))
            }
        }
        return all
    }

    function switchOf(root, name) {
        return findChild(findChild(root, name), "switch")
    }

    // The page on top of the screen's navigation, once its push has settled.
    function currentPage(screen, title) {
        tryCompare(findChild(screen.view, "navigationTitle"), "text", title)
        const stack = findChild(screen.view, "pages")
        tryVerify(() => !stack.busy)
        return stack.currentItem
    }

    function test_sixSectionsInOrderWithTheirTextsAndFooters() {
        const screen = makeScreen()
        const sections = [
            ["systemWideDictation", "System-wide dictation",
             "Press your shortcut in any app to start a take, and again to stop — or, with “Hold "
             + "while speaking”, hold it down while you speak and let go to deliver. Tolvan must "
             + "be running. Without keyboard control access the transcript still lands on your "
             + "clipboard — you press Ctrl+V yourself."],
            ["recording", "Recording",
             "Removes silent gaps before transcription, on device — so pauses and dead air don't "
             + "get processed."],
            ["playback", "Playback",
             "When a take starts, whatever is playing (Music, Spotify, a video in your browser) "
             + "pauses. It carries on when you finish."],
            ["transcriptCleanup", "Transcript cleanup",
             "Strip filler words and correct names or jargon in new transcripts — all on device."],
            ["output", "Output",
             "“New line per sentence” puts each sentence on its own line with a blank line "
             + "between, so a pasted transcript is already formatted. “Spoken line breaks” turns "
             + "the words “new line” and “new paragraph”, said on their own, into a line break "
             + "and an empty line. “Append trailing space” "
             + "adds a space to the end of each transcript, so when you dictate several in a row "
             + "the words don't run together."],
            ["privacy", "Privacy", ""],
        ]
        let previousY = -1
        for (const [name, title, footer] of sections) {
            const section = findChild(screen.view, name)
            verify(section !== null, name)
            compare(section.title, title)
            compare(section.footer, footer)
            compare(shown(section, "footer"), footer !== "")
            verify(section.y > previousY, name + " comes after the one before")
            previousY = section.y
        }
        compare(findChild(screen.view, "navigationTitle").text, "Settings")
        const toggles = texts(screen.view)
        for (const label of ["Dictate with Ctrl+Alt+Space anywhere", "Shortcut", "Status",
                             "Paste into other apps", "Terminal windows", "Keep my clipboard",
                             "Trim silence",
                             "Pause music while recording", "Remove filler words",
                             "Filler words", "Correct with vocabulary", "Custom vocabulary",
                             "Copy transcript automatically", "New line per sentence",
                             "Spoken line breaks", "Append trailing space", "Shortcut action",
                             "Microphone"]) {
            verify(toggles.includes(label), label)
        }
    }

    function test_privacyRowsNameTheStoreAndTheMicrophone() {
        const screen = makeScreen({ microphoneStatus: "Not requested" })

        compare(findChild(screen.view, "privacyText").text,
                "Recording and transcription happen entirely on this device. Transcripts are "
                + "stored locally with SQLite and never leave your computer.")
        compare(findChild(findChild(screen.view, "microphoneRow"), "value").text, "Not requested")
        screen.standIn.microphoneStatus = "Denied"
        compare(findChild(findChild(screen.view, "microphoneRow"), "value").text, "Denied")
    }

    function test_theShortcutSwitchNamesTheShortcutAndWritesTheSetting() {
        const screen = makeScreen()
        const toggle = findChild(screen.view, "globalHotKeyToggle")
        compare(toggle.text, "Dictate with Ctrl+Alt+Space anywhere")

        mouseClick(findChild(screen.view, "keyCap"))
        keyClick(Qt.Key_D, Qt.ControlModifier | Qt.AltModifier)
        compare(toggle.text, "Dictate with Ctrl+Alt+D anywhere")

        mouseClick(switchOf(screen.view, "globalHotKeyToggle"))
        compare(screen.standIn.settings.globalHotKeyEnabled, false)
        compare(switchOf(screen.view, "globalHotKeyToggle").checked, false)
        mouseClick(switchOf(screen.view, "globalHotKeyToggle"))
        compare(screen.standIn.settings.globalHotKeyEnabled, true)
        // Changed elsewhere, the switch follows.
        screen.standIn.settings.globalHotKeyEnabled = false
        compare(switchOf(screen.view, "globalHotKeyToggle").checked, false)
    }

    function test_theStatusRowFollowsTheState() {
        const screen = makeScreen()
        const value = findChild(findChild(screen.view, "hotKeyStatusRow"), "value")
        for (const status of ["Listening", "Off", "Starting…",
                              "Unavailable — in use by another app"]) {
            screen.standIn.hotKeyStatus = status
            compare(value.text, status)
        }
    }

    function test_shortcutGuidanceByMechanism_data() {
        return [
            { tag: "X11", guidance: "", line: "", offers: false, written: false },
            { tag: "portal", guidance: "Your desktop holds the shortcut.", line: "",
              offers: false, written: false },
            { tag: "GNOME, not added", guidance: "Add one to GNOME.", line: "", offers: true,
              written: false },
            { tag: "GNOME, added", guidance: "GNOME runs Tolvan.", line: "", offers: true,
              written: true },
            { tag: "sway", guidance: "Add this line:",
              line: "bindsym Ctrl+Alt+d exec '/usr/bin/tolvan' toggle", offers: false,
              written: false },
        ]
    }

    function test_shortcutGuidanceByMechanism(data) {
        const screen = makeScreen({ hotKeyGuidance: data.guidance,
                                    configurationLine: data.line,
                                    offersDesktopKeybinding: data.offers,
                                    desktopKeybindingWritten: data.written })

        compare(shown(screen.view, "hotKeyGuidance"), data.guidance !== "")
        compare(findChild(screen.view, "hotKeyGuidance").text, data.guidance)
        compare(shown(screen.view, "configurationLineRow"), data.line !== "")
        compare(findChild(screen.view, "configurationLine").text, data.line)
        compare(shown(screen.view, "addDesktopKeybindingButton"), data.offers && !data.written)
    }

    function test_theButtonsBesideTheStatusCallTheState() {
        const screen = makeScreen({ configurationLine: "bindsym Alt+space exec tolvan toggle",
                                    offersDesktopKeybinding: true })

        // The rows that came to show are laid out before they are clicked.
        waitForRendering(screen.view)
        mouseClick(findChild(screen.view, "copyConfigurationLineButton"))
        mouseClick(findChild(screen.view, "addDesktopKeybindingButton"))

        compare(screen.standIn.calls.filter(c => c !== "refreshPermissions"),
                ["copyConfigurationLine", "addDesktopKeybinding"])
        verify(!shown(screen.view, "addDesktopKeybindingButton"))
    }

    function test_pastingRowsByKeyboardControl_data() {
        return [
            { tag: "granted, pausing", granted: true, pausing: true, paste: "Granted",
              guidance: "", button: false },
            { tag: "not granted, pausing", granted: false, pausing: true,
              paste: "Clipboard only", guidance: "", button: true },
            { tag: "not granted, not pausing", granted: false, pausing: false,
              paste: "Clipboard only", guidance: "", button: true },
            { tag: "the desktop asks once", granted: true, pausing: true, paste: "Asks for approval",
              guidance: "Allow it once.", button: false },
        ]
    }

    function test_pastingRowsByKeyboardControl(data) {
        const screen = makeScreen({ accessibilityGranted: data.granted, pasteStatus: data.paste,
                                    pasteGuidance: data.guidance })
        screen.standIn.settings.pausePlaybackWhileRecording = data.pausing

        compare(findChild(findChild(screen.view, "pasteStatusRow"), "value").text, data.paste)
        compare(shown(screen.view, "pasteGuidance"), data.guidance !== "")
        compare(findChild(screen.view, "pasteGuidance").text, data.guidance)
        compare(shown(screen.view, "setUpPastingButton"), data.button)
        // Pausing the players needs no keyboard control here, so that section never asks.
        const playback = findChild(screen.view, "playback")
        let rows = []
        for (let i = 0; i < playback.rows.length; ++i) {
            if (playback.rows[i].visible) {
                rows.push(playback.rows[i].text)
            }
        }
        compare(rows, ["Pause music while recording"])
    }

    function test_setUpPastingOpensThePrimerWhoseWayOutTheStateTakes() {
        const screen = makeScreen({ accessibilityGranted: false })
        const sheet = findChild(screen.view, "accessibilityPrimerSheet")
        verify(!sheet.visible)

        mouseClick(findChild(screen.view, "setUpPastingButton"))

        compare(screen.standIn.calls.filter(c => c !== "refreshPermissions"),
                ["openAccessibilityPrimer"])
        tryCompare(sheet, "opened", true)
        const notNow = findChild(sheet.contentItem, "notNowButton")
        verify(notNow !== null)
        mouseClick(notNow)
        compare(screen.standIn.calls.filter(c => c !== "refreshPermissions"),
                ["openAccessibilityPrimer", "dismissAccessibilityPrimer"])
        tryCompare(sheet, "visible", false)
    }

    function test_switchesWriteTheirSettings_data() {
        return [
            { tag: "Trim silence", setting: "trimSilence" },
            { tag: "Pause music while recording", setting: "pausePlaybackWhileRecording" },
            { tag: "Remove filler words", setting: "removeFillerWords" },
            { tag: "Correct with vocabulary", setting: "correctWithVocabulary" },
            { tag: "Copy transcript automatically", setting: "copyToClipboard" },
            { tag: "New line per sentence", setting: "paragraphPerSentence" },
            { tag: "Append trailing space", setting: "appendTrailingSpace" },
            { tag: "Spoken line breaks", setting: "spokenLineBreaks" },
        ]
    }

    function test_keepMyClipboardStartsOffAndIsExplained() {
        const screen = makeScreen()
        const control = findChild(findToggle(screen.view, "Keep my clipboard"), "switch")
        compare(control.checked, false)
        compare(findChild(screen.view, "keepClipboardText").text, screen.standIn.keepClipboardText)
        compare(findChild(screen.view, "terminalPasteText").text, screen.standIn.terminalPasteText)

        mouseClick(control)

        compare(screen.standIn.settings.keepClipboard, true)
    }

    // Where the desktop names no window, the user chooses the chord instead of listing terminals.
    function test_theChordIsTheUsersChoiceWhereNoWindowIsNamed_data() {
        return [
            { tag: "window named", names: true },
            { tag: "no window named", names: false },
        ]
    }

    function test_theChordIsTheUsersChoiceWhereNoWindowIsNamed(data) {
        const screen = makeScreen({ namesFocusedWindow: data.names })
        compare(shown(screen.view, "terminalWindowsRow"), data.names)
        compare(shown(screen.view, "pasteWithControlShiftVToggle"), !data.names)
        if (data.names) {
            return
        }
        const control = findChild(findToggle(screen.view, "Paste with Ctrl+Shift+V"), "switch")
        compare(control.checked, false)

        mouseClick(control)

        compare(screen.standIn.settings.pasteWithControlShiftV, true)
    }

    // The choice writes holdToTalk; where the desktop reports no releases it stays on pressing
    // and says why.
    function test_shortcutActionChoosesHoldingWhereTheDesktopAllowsIt_data() {
        return [
            { tag: "releases reported", canHold: true },
            { tag: "no releases", canHold: false },
        ]
    }

    function test_shortcutActionChoosesHoldingWhereTheDesktopAllowsIt(data) {
        const screen = makeScreen({ canHoldShortcut: data.canHold })
        const choice = findChild(screen.view, "shortcutActionChoice")
        verify(choice !== null)
        compare(choice.currentText, "Press to start, press again to stop")
        compare(choice.enabled, data.canHold)
        compare(shown(screen.view, "holdUnavailable"), !data.canHold)
        if (!data.canHold) {
            screen.standIn.settings.holdToTalk = true
            compare(choice.currentText, "Press to start, press again to stop")
            return
        }
        choice.activated(1)
        compare(screen.standIn.settings.holdToTalk, true)
        compare(choice.currentText, "Hold while speaking")
        screen.standIn.settings.holdToTalk = false
        compare(choice.currentText, "Press to start, press again to stop")
    }

    function test_switchesWriteTheirSettings(data) {
        const screen = makeScreen()
        const toggle = findToggle(screen.view, data.tag)
        verify(toggle !== null)
        const control = findChild(toggle, "switch")
        compare(control.checked, true)

        mouseClick(control)

        compare(screen.standIn.settings[data.setting], false)
        screen.standIn.settings[data.setting] = true
        compare(control.checked, true)
    }

    function findToggle(item, label) {
        if (item.text === label && findChild(item, "switch") !== null) {
            return item
        }
        for (let i = 0; i < item.children.length; ++i) {
            const found = findToggle(item.children[i], label)
            if (found !== null) {
                return found
            }
        }
        return null
    }

    function test_permissionsAreLookedAtEachTimeTheScreenIsShown() {
        const screen = makeScreen()
        const login = createTemporaryObject(loginItemComponent, testCase)
        screen.view.loginItem = login
        compare(screen.standIn.calls, ["refreshPermissions"])

        screen.view.visible = false
        screen.view.visible = true

        compare(screen.standIn.calls, ["refreshPermissions", "refreshPermissions"])
        compare(login.refreshes, 1)
    }

    Component {
        id: otherWindowComponent

        Window {
            width: 100
            height: 100
        }
    }

    // As when the user comes back from changing a permission in another program.
    function test_permissionsAreLookedAtAgainWhenTheWindowComesBack() {
        const screen = makeScreen()
        const window = screen.view.Window.window
        tryCompare(screen.view, "windowActive", true)
        compare(screen.standIn.calls, ["refreshPermissions"])

        // Made without a parent, so that it does not belong to the screen's window.
        const other = createTemporaryObject(otherWindowComponent, null)
        other.show()
        other.requestActivate()
        tryCompare(other, "active", true)
        tryCompare(screen.view, "windowActive", false)
        compare(screen.standIn.calls, ["refreshPermissions"])
        window.requestActivate()
        tryCompare(screen.view, "windowActive", true)

        compare(screen.standIn.calls, ["refreshPermissions", "refreshPermissions"])
    }

    function test_startAtLogin() {
        const screen = makeScreen()
        verify(!shown(screen.view, "startAtLoginToggle"))
        const login = createTemporaryObject(loginItemComponent, testCase)

        screen.view.loginItem = login
        verify(shown(screen.view, "startAtLoginToggle"))
        compare(findChild(screen.view, "startAtLoginToggle").text, "Start at login")
        mouseClick(switchOf(screen.view, "startAtLoginToggle"))
        compare(login.isEnabled, true)
        mouseClick(switchOf(screen.view, "startAtLoginToggle"))
        compare(login.isEnabled, false)
        verify(!shown(screen.view, "startAtLoginError"))

        // A change that does not happen leaves the switch off and says why.
        login.refuses = true
        mouseClick(switchOf(screen.view, "startAtLoginToggle"))
        compare(login.isEnabled, false)
        compare(switchOf(screen.view, "startAtLoginToggle").checked, false)
        verify(shown(screen.view, "startAtLoginError"))
        compare(findChild(screen.view, "startAtLoginError").text,
                "Couldn't write the autostart entry.")
    }

    function test_wordListRowsCountTheirLists() {
        const screen = makeScreen()
        const fillers = findChild(findChild(screen.view, "fillerWordsRow"), "value")
        const vocabulary = findChild(findChild(screen.view, "customVocabularyRow"), "value")
        compare(fillers.text, "9")
        compare(vocabulary.text, "0")

        screen.standIn.settings.fillerWords = []
        screen.standIn.settings.customVocabulary = ["Tolvan", "Kubernetes"]

        compare(fillers.text, "0")
        compare(vocabulary.text, "2")
    }

    function test_aWordListOpensOnItsOwnPageAndBack_data() {
        return [
            { tag: "filler words", row: "fillerWordsRow", editor: "fillerWords",
              title: "Filler words", prompt: "Add a word to remove" },
            { tag: "custom vocabulary", row: "customVocabularyRow", editor: "customVocabulary",
              title: "Custom vocabulary", prompt: "Add a name or term" },
            { tag: "terminal windows", row: "terminalWindowsRow", editor: "terminalWindows",
              title: "Terminal windows", prompt: "Add a window class, like “xterm”" },
        ]
    }

    function test_aWordListOpensOnItsOwnPageAndBack(data) {
        const screen = makeScreen()
        const editorState = screen.standIn[data.editor]
        editorState.newItem = "left over"

        mouseClick(findChild(screen.view, data.row))
        const page = currentPage(screen, data.title)

        compare(page.editorState, editorState)
        // The field starts empty each time the page opens.
        compare(editorState.newItem, "")
        compare(findChild(page, "newItemField").placeholderText, data.prompt)
        compare(findChild(page, "footer").text, editorState.footer)
        verify(shown(screen.view, "backButton"))
        verify(!shown(screen.view, "resetListButton"))
        mouseClick(findChild(screen.view, "backButton"))
        currentPage(screen, "Settings")
        verify(!shown(screen.view, "backButton"))
    }

    function test_resetOnlyWhileTheListDiffersFromItsDefaults() {
        const screen = makeScreen()
        mouseClick(findChild(screen.view, "fillerWordsRow"))
        currentPage(screen, "Filler words")
        verify(!shown(screen.view, "resetListButton"))

        screen.standIn.settings.fillerWords = ["um"]
        verify(shown(screen.view, "resetListButton"))
        mouseClick(findChild(screen.view, "resetListButton"))

        compare(screen.standIn.settings.fillerWords,
                ["um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"])
        verify(!shown(screen.view, "resetListButton"))
    }

    function test_theRecorderInTheShortcutRow() {
        const screen = makeScreen()
        const recorder = screen.standIn.shortcutRecorder
        const keyCap = findChild(screen.view, "keyCap")
        compare(keyCap.text, "Ctrl+Alt+Space")
        verify(!shown(screen.view, "resetButton"))

        mouseClick(keyCap)
        compare(recorder.isRecording, true)
        compare(keyCap.text, "Press keys…")
        verify(shown(screen.view, "escHint"))
        compare(findChild(screen.view, "escHint").text, "Esc to cancel")

        // Leaving the screen while recording ends it.
        screen.view.visible = false
        compare(recorder.isRecording, false)
    }
}
