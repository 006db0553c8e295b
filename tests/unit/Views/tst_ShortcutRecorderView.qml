import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views

// The shortcut recorder's key cap, its Reset and hint, its message and its tooltip, over a
// stand-in state.
TestCase {
    id: testCase

    name: "ShortcutRecorderView"
    width: 420
    height: 200
    visible: true
    when: windowShown

    Component {
        id: recorderComponent

        Item {
            property alias standIn: standIn
            property alias view: view

            anchors.fill: parent

            RecorderStateStandIn {
                id: standIn
            }

            ShortcutRecorderView {
                id: view

                x: 20
                y: 20
                width: 300
                recorderState: standIn
            }
        }
    }

    Component {
        id: standInComponent

        RecorderStateStandIn {}
    }

    Component {
        id: viewComponent

        ShortcutRecorderView {}
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    function test_byState_data() {
        return [
            { tag: "default shortcut", isRecording: false, canReset: false,
              keyCap: "Alt+Space", reset: false, hint: false },
            { tag: "another shortcut", isRecording: false, canReset: true,
              keyCap: "Alt+Space", reset: true, hint: false },
            { tag: "recording", isRecording: true, canReset: true,
              keyCap: "Press keys…", reset: false, hint: true },
        ]
    }

    function test_byState(data) {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        recorder.standIn.isRecording = data.isRecording
        recorder.standIn.canReset = data.canReset

        compare(findChild(recorder.view, "keyCap").text, data.keyCap)
        compare(shown(recorder.view, "resetButton"), data.reset)
        compare(shown(recorder.view, "escHint"), data.hint)
        verify(findChild(recorder.view, "keyCap").width >= 96)
    }

    function test_clicksStartAndStopAndResetResets() {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        recorder.standIn.canReset = true

        mouseClick(findChild(recorder.view, "keyCap"))
        mouseClick(findChild(recorder.view, "keyCap"))
        mouseClick(findChild(recorder.view, "resetButton"))

        compare(recorder.standIn.calls, ["toggleRecording", "toggleRecording", "reset"])
    }

    function test_theMessageShowsBelowTheRow() {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        verify(!shown(recorder.view, "rejection"))

        recorder.standIn.rejection =
            "Include Ctrl, Alt, Shift or Meta — a plain key would stop working everywhere."

        verify(shown(recorder.view, "rejection"))
        const message = findChild(recorder.view, "rejection")
        compare(message.text, recorder.standIn.rejection)
        tryVerify(() => message.y >= findChild(recorder.view, "keyCap").height)
    }

    function test_theTooltipNamesTheModifiersWhileRecording() {
        const recorder = createTemporaryObject(recorderComponent, testCase)

        compare(recorder.view.keyCapToolTip, "Click to record a new shortcut")
        recorder.standIn.isRecording = true
        compare(recorder.view.keyCapToolTip, "Hold Ctrl, Alt, Shift or Meta and press a key")
    }

    // The state outlives the control.
    function test_goingAwayStopsRecording() {
        const standIn = createTemporaryObject(standInComponent, testCase)
        const view = createTemporaryObject(viewComponent, testCase, { recorderState: standIn })
        mouseClick(findChild(view, "keyCap"))
        compare(standIn.isRecording, true)

        view.destroy()

        tryVerify(() => standIn.calls.includes("stopRecording"))
        compare(standIn.isRecording, false)
    }
}
