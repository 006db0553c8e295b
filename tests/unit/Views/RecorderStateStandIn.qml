import QtQuick

// Stands in for a ShortcutRecorderState, with a log of the operations called.
QtObject {
    property string label: "Alt+Space"
    property bool canReset: false
    property bool isRecording: false
    property string rejection
    property var calls: []

    function toggleRecording() {
        calls.push("toggleRecording")
        isRecording = !isRecording
    }
    function stopRecording() {
        calls.push("stopRecording")
        isRecording = false
    }
    function reset() { calls.push("reset") }
}
