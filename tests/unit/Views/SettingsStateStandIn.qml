import QtQuick
import Tolvan.Views
import Tolvan.ViewsTest

// Stands in for a SettingsViewState in what the screen shows beside the settings, with a log of
// the operations it calls; the settings, the recorder and the word-list editors are the real
// ones, over preferences in memory.
QtObject {
    readonly property SettingsFixture fixture: SettingsFixture {}
    readonly property QtObject settings: fixture.settings
    readonly property ShortcutRecorderState shortcutRecorder: fixture.state.shortcutRecorder
    readonly property StringListEditorState fillerWords: fixture.state.fillerWords
    readonly property StringListEditorState customVocabulary: fixture.state.customVocabulary
    readonly property StringListEditorState terminalWindows: fixture.state.terminalWindows
    property bool namesFocusedWindow: true
    property string terminalPasteText: "When a terminal has the focus, Tolvan pastes with "
                                       + "Ctrl+Shift+V, since Ctrl+V does nothing there."
    property string keepClipboardText: "After a paste, Tolvan puts back what your clipboard held."
    property string hotKeyStatus: "Listening"
    property string hotKeyGuidance: ""
    property string configurationLine: ""
    property bool canHoldShortcut: true
    property bool offersDesktopKeybinding: false
    property bool desktopKeybindingWritten: false
    property string pasteStatus: "Granted"
    property string pasteGuidance: ""
    property string microphoneStatus: "Unknown"
    property bool accessibilityGranted: true
    property bool showAccessibilityPrimer: false
    property QtObject accessibilityPrimer: null
    property QtObject primerStandIn: QtObject {
        property bool isGranted: false
        property bool didRequest: false
        property string shortcutLabel: "Alt+Space"
        property var steps: ["Log back in"]
        property string stepsNote: ""
        function showHow() {}
        function relaunch() {}
        function showInFiles() {}
    }
    property var calls: []

    function refreshPermissions() { calls.push("refreshPermissions") }
    function addDesktopKeybinding() {
        calls.push("addDesktopKeybinding")
        desktopKeybindingWritten = true
    }
    function copyConfigurationLine() { calls.push("copyConfigurationLine") }
    function openAccessibilityPrimer() {
        calls.push("openAccessibilityPrimer")
        accessibilityPrimer = primerStandIn
        showAccessibilityPrimer = true
    }
    function dismissAccessibilityPrimer() {
        calls.push("dismissAccessibilityPrimer")
        showAccessibilityPrimer = false
        accessibilityPrimer = null
    }
}
