import QtQuick

// Stands in for a SettingsViewState: the settings the form binds to, what the screen shows
// beside them, its recorder and word-list editors, and a log of the operations it calls.
QtObject {
    property QtObject settings: QtObject {
        property bool globalHotKeyEnabled: true
        property bool trimSilence: true
        property bool pausePlaybackWhileRecording: true
        property bool removeFillerWords: true
        property bool correctWithVocabulary: true
        property bool copyToClipboard: true
        property bool paragraphPerSentence: true
        property bool appendTrailingSpace: true
        property bool holdToTalk: false
        property bool spokenLineBreaks: true
    }
    property QtObject shortcutRecorder: RecorderStateStandIn {}
    property QtObject fillerWords: ListEditorStandIn {
        title: "Filler words"
        prompt: "Add a word to remove"
        footer: "These words are stripped from new transcripts when “Remove filler words” is on."
        items: ["um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"]
    }
    property QtObject customVocabulary: ListEditorStandIn {
        title: "Custom vocabulary"
        prompt: "Add a name or term"
        footer: "Names and jargon you add here are matched against new transcripts and "
                + "corrected — great for brand names, people, and technical terms."
    }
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
