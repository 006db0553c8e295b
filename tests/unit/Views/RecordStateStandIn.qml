import QtQuick
import Tolvan.DesignSystem

// Stands in for a RecordViewState: the properties the Record screen shows, and a log of the
// operations it calls.
QtObject {
    property int phase: RecordPhase.Idle
    property real displayLevel: 0
    property string statusText: "Hold or tap to record"
    property string liveText
    property bool showsLiveCard: false
    property bool isProcessing: false
    property bool hasLastTranscript: false
    property string lastTranscript
    property bool editorFocused: false
    property bool hasErrorMessage: false
    property string errorMessage
    property bool canRetry: false
    property bool retryEnabled: true
    property bool micDenied: false
    property bool showPermissionPrimer: false
    property var calls: []

    function pressDown() { calls.push("pressDown") }
    function pressUp() { calls.push("pressUp") }
    function toggleRecording() { calls.push("toggleRecording") }
    function appear() { calls.push("appear") }
    function continueFromPermissionPrimer() {
        calls.push("continueFromPermissionPrimer")
        showPermissionPrimer = false
    }
    function retryTranscription() { calls.push("retryTranscription") }
    function openMicrophoneSettings() { calls.push("openMicrophoneSettings") }
}
