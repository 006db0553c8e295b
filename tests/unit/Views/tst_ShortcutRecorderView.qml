import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views
import Tolvan.ViewsTest

// The shortcut recorder's key cap, its Reset and hint, its message and its tooltip, over its
// real state and settings in memory.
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
            property alias fixture: fixture
            readonly property ShortcutRecorderState recorderState: fixture.state.shortcutRecorder
            property alias view: view

            anchors.fill: parent

            SettingsFixture {
                id: fixture
            }

            ShortcutRecorderView {
                id: view

                x: 20
                y: 20
                width: 300
                recorderState: fixture.state.shortcutRecorder
            }
        }
    }

    Component {
        id: fixtureComponent

        SettingsFixture {}
    }

    Component {
        id: viewComponent

        ShortcutRecorderView {}
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    // Records Ctrl+Alt+D through the key cap, as the user does.
    function recordAnotherShortcut(recorder) {
        mouseClick(findChild(recorder.view, "keyCap"))
        keyClick(Qt.Key_D, Qt.ControlModifier | Qt.AltModifier)
        compare(recorder.recorderState.isRecording, false)
    }

    function test_byState_data() {
        return [
            { tag: "default shortcut", another: false, recording: false,
              keyCap: "Ctrl+Alt+Space", reset: false, hint: false },
            { tag: "another shortcut", another: true, recording: false,
              keyCap: "Ctrl+Alt+D", reset: true, hint: false },
            { tag: "recording", another: true, recording: true,
              keyCap: "Press keys…", reset: false, hint: true },
        ]
    }

    function test_byState(data) {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        if (data.another) {
            recordAnotherShortcut(recorder)
        }
        if (data.recording) {
            recorder.recorderState.toggleRecording()
        }

        compare(findChild(recorder.view, "keyCap").text, data.keyCap)
        compare(shown(recorder.view, "resetButton"), data.reset)
        compare(shown(recorder.view, "escHint"), data.hint)
        verify(findChild(recorder.view, "keyCap").width >= 96)
    }

    function test_clicksStartAndStopAndResetResets() {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        const state = recorder.recorderState
        recordAnotherShortcut(recorder)

        mouseClick(findChild(recorder.view, "keyCap"))
        compare(state.isRecording, true)
        mouseClick(findChild(recorder.view, "keyCap"))
        compare(state.isRecording, false)
        compare(state.label, "Ctrl+Alt+D")
        mouseClick(findChild(recorder.view, "resetButton"))

        compare(state.label, "Ctrl+Alt+Space")
        compare(state.canReset, false)
    }

    function test_theMessageShowsBelowTheRow() {
        const recorder = createTemporaryObject(recorderComponent, testCase)
        verify(!shown(recorder.view, "rejection"))

        // A plain key is not taken.
        mouseClick(findChild(recorder.view, "keyCap"))
        keyClick(Qt.Key_D)

        verify(shown(recorder.view, "rejection"))
        const message = findChild(recorder.view, "rejection")
        verify(recorder.recorderState.rejection !== "")
        compare(message.text, recorder.recorderState.rejection)
        tryVerify(() => message.y >= findChild(recorder.view, "keyCap").height)
    }

    function test_theTooltipNamesTheModifiersWhileRecording() {
        const recorder = createTemporaryObject(recorderComponent, testCase)

        compare(recorder.view.keyCapToolTip, "Click to record a new shortcut")
        recorder.recorderState.toggleRecording()
        compare(recorder.view.keyCapToolTip, "Hold Ctrl, Alt, Shift or Meta and press a key")
    }

    // The state outlives the control.
    function test_goingAwayStopsRecording() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        const state = fixture.state.shortcutRecorder
        const view = createTemporaryObject(viewComponent, testCase, { recorderState: state })
        mouseClick(findChild(view, "keyCap"))
        compare(state.isRecording, true)

        view.destroy()

        tryCompare(state, "isRecording", false)
    }
}
