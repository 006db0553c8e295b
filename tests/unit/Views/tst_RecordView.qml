import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views

// The Record screen as a person and an assistive technology use it, over a stand-in state.
TestCase {
    id: testCase

    name: "RecordView"
    width: 420
    height: 720
    visible: true
    when: windowShown

    // The stand-in goes with the screen, as the real state outlives it.
    Component {
        id: screenComponent

        Item {
            property alias standIn: standIn
            property alias notices: notices
            property alias view: view

            anchors.fill: parent

            RecordStateStandIn {
                id: standIn
            }

            // A StorageNotices with nothing to tell until a test says so.
            QtObject {
                id: notices

                property string historyMessage: ""
                property bool showsHistoryMessageInRecord: false
                property int dismissals: 0

                function dismissHistoryMessageInRecord() {
                    dismissals += 1
                    showsHistoryMessageInRecord = false
                }
            }

            RecordView {
                id: view

                anchors.fill: parent
                recordState: standIn
                notices: notices
            }
        }
    }

    // A screen whose state starts as given, with its cards in place.
    function makeView(stateProperties) {
        const screen = createTemporaryObject(screenComponent, testCase)
        for (const name in stateProperties) {
            screen.standIn[name] = stateProperties[name]
        }
        if (stateProperties) {
            wait(ScreenMotion.transcriptSpringDuration + 100)
        }
        return screen
    }

    // Waits until something with that name is on screen (or gone, with `shown` false).
    function part(view, name, shown = true) {
        tryVerify(() => {
            const item = findChild(view, name)
            return shown ? item !== null && item.visible : item === null || !item.visible
        }, 3000, name + (shown ? " is shown" : " is gone"))
        return findChild(view, name)
    }

    function test_appearsOnceShown() {
        const screen = makeView()
        compare(screen.standIn.calls, ["appear"])
    }

    function test_pressAndReleaseReachTheScreenAsTheyHappen() {
        const screen = makeView()
        const area = part(screen.view, "pressArea")
        screen.standIn.calls = []

        mousePress(area, area.width / 2, area.height / 2)
        mouseMove(area, area.width / 2 + 5, area.height / 2)
        mouseRelease(area, area.width / 2 + 5, area.height / 2)

        compare(screen.standIn.calls, ["pressDown", "pressDown", "pressUp"])
    }

    function test_aPressOnTheCornerOfTheButtonsSquareIsNotAPress() {
        const screen = makeView()
        const area = part(screen.view, "pressArea")
        screen.standIn.calls = []

        mouseClick(area, 4, 4)

        compare(screen.standIn.calls, [])
    }

    function test_spaceIsAPressOfTheButton() {
        const screen = makeView()
        const control = part(screen.view, "recordControl")
        control.forceActiveFocus()
        screen.standIn.calls = []

        keyPress(Qt.Key_Space)
        keyRelease(Qt.Key_Space)

        compare(screen.standIn.calls, ["pressDown", "pressUp"])
    }

    function test_assistiveTechnologySeesOneButtonThatSaysItsPhase_data() {
        return [
            { tag: "idle", phase: RecordPhase.Idle, value: "Ready" },
            { tag: "recording", phase: RecordPhase.Recording, value: "Recording" },
            { tag: "processing", phase: RecordPhase.Processing, value: "Transcribing" },
        ]
    }

    function test_assistiveTechnologySeesOneButtonThatSaysItsPhase(data) {
        const screen = makeView({ phase: data.phase })
        const control = part(screen.view, "recordControl")

        compare(control.label, "Record")
        compare(control.value, data.value)
        compare(control.hint, "Double-tap to start, double-tap again to finish")
    }

    function test_theAssistivePressTogglesTheTake() {
        const screen = makeView()
        const control = part(screen.view, "recordControl")
        screen.standIn.calls = []

        control.pressAction()

        compare(screen.standIn.calls, ["toggleRecording"])
    }

    function test_theStatusLineShowsTheScreensStatus() {
        const screen = makeView()
        const status = part(screen.view, "statusText")
        compare(status.text, "Hold or tap to record")

        screen.standIn.statusText = "Release to finish"

        compare(status.text, "Release to finish")
    }

    function test_cardsAndBanner_data() {
        return [
            { tag: "nothing", live: false, latest: false, error: false },
            { tag: "live text", live: true, latest: false, error: false },
            { tag: "live text over the latest", live: true, latest: true, error: false,
              shows: ["liveCard"] },
            { tag: "latest", live: false, latest: true, error: false },
            { tag: "error", live: false, latest: false, error: true },
            { tag: "latest and error", live: false, latest: true, error: true },
        ]
    }

    function test_cardsAndBanner(data) {
        const screen = makeView({
            showsLiveCard: data.live, liveText: "so the plan",
            hasLastTranscript: data.latest, lastTranscript: "Hello world.",
            hasErrorMessage: data.error, errorMessage: "No speech was detected.",
        })
        const expected = {
            liveCard: data.live,
            latestCard: data.latest && !data.live,
            errorBanner: data.error,
        }
        for (const name in expected) {
            part(screen.view, name, expected[name])
        }
    }

    function test_cardsAppearAndLeave() {
        const screen = makeView()
        part(screen.view, "liveCard", false)

        screen.standIn.liveText = "so the plan"
        screen.standIn.showsLiveCard = true
        const live = part(screen.view, "liveCard")
        compare(live.Accessible.name, "Live transcript. so the plan")

        screen.standIn.showsLiveCard = false
        screen.standIn.lastTranscript = "So the plan is set."
        screen.standIn.hasLastTranscript = true
        part(screen.view, "liveCard", false)
        const editor = part(screen.view, "transcriptEditor")
        compare(editor.text, "So the plan is set.")
        compare(editor.Accessible.name, "Latest transcript, editable. So the plan is set.")
    }

    function test_editingTheLatestTranscript() {
        const screen = makeView({ hasLastTranscript: true, lastTranscript: "Hello" })
        const editor = part(screen.view, "transcriptEditor")
        part(screen.view, "doneButton", false)

        mouseClick(editor)
        verify(screen.standIn.editorFocused)
        // The controls make way for the editor.
        part(screen.view, "recordControl", false)
        editor.cursorPosition = editor.length
        keyClick(Qt.Key_Exclam, Qt.ShiftModifier)
        compare(screen.standIn.lastTranscript, "Hello!")

        mouseClick(part(screen.view, "doneButton"))
        verify(!screen.standIn.editorFocused)
        verify(!editor.activeFocus)
        part(screen.view, "recordControl")
    }

    function test_aTakesStartTakesTheFocusFromTheEditor() {
        const screen = makeView({ hasLastTranscript: true, lastTranscript: "Hello" })
        const editor = part(screen.view, "transcriptEditor")
        mouseClick(editor)
        verify(editor.activeFocus)

        screen.standIn.editorFocused = false

        verify(!editor.activeFocus)
    }

    function test_bannerActions_data() {
        return [
            { tag: "a kept take", canRetry: true, retryEnabled: true, micDenied: false },
            { tag: "a kept take while a take runs", canRetry: true, retryEnabled: false,
              micDenied: false },
            { tag: "no microphone", canRetry: false, retryEnabled: true, micDenied: true },
        ]
    }

    function test_bannerActions(data) {
        const screen = makeView({
            hasErrorMessage: true, errorMessage: "No microphone input was found.",
            canRetry: data.canRetry, retryEnabled: data.retryEnabled, micDenied: data.micDenied,
        })
        compare(part(screen.view, "errorMessage").text,
                "No microphone input was found.")
        const retry = part(screen.view, "retryButton", data.canRetry)
        const openSettings = part(screen.view, "openSettingsButton", data.micDenied)
        screen.standIn.calls = []

        if (data.canRetry) {
            compare(retry.enabled, data.retryEnabled)
            mouseClick(retry)
        }
        if (data.micDenied) {
            mouseClick(openSettings)
        }

        const expected = []
        if (data.canRetry && data.retryEnabled) {
            expected.push("retryTranscription")
        }
        if (data.micDenied) {
            expected.push("openMicrophoneSettings")
        }
        compare(screen.standIn.calls, expected)
    }

    function test_layoutFollowsTheWindowsShape_data() {
        return [
            { tag: "upright", width: 420, height: 720, buttonSize: 208 },
            { tag: "wider than tall", width: 720, height: 420, buttonSize: 150 },
        ]
    }

    function test_layoutFollowsTheWindowsShape(data) {
        const screen = makeView({ hasLastTranscript: true, lastTranscript: "Hello" })
        screen.anchors.fill = undefined
        screen.width = data.width
        screen.height = data.height

        tryCompare(part(screen.view, "recordControl"), "width", data.buttonSize)
        const control = part(screen.view, "recordControl")
        const card = part(screen.view, "latestCard")
        const cardPosition = card.mapToItem(screen.view, 0, 0)
        const controlPosition = control.mapToItem(screen.view, 0, 0)
        if (data.width > data.height) {
            verify(cardPosition.x > controlPosition.x + control.width)
        } else {
            verify(cardPosition.y > controlPosition.y + control.height)
        }
    }

    function test_thePermissionPrimerLeavesOnlyThroughItsButton() {
        const screen = makeView({ showPermissionPrimer: true })
        const sheet = findChild(screen.view, "permissionPrimerSheet")
        tryVerify(() => sheet.opened)
        screen.standIn.calls = []

        keyClick(Qt.Key_Escape)
        mouseClick(testCase, 5, 5)
        verify(sheet.visible)
        compare(screen.standIn.calls, [])

        mouseClick(part(sheet.contentItem, "enableMicrophoneButton"))

        compare(screen.standIn.calls, ["continueFromPermissionPrimer"])
        tryVerify(() => !sheet.visible)
    }

    function test_theHistorysProblemIsToldUntilTheUserHasSeenIt() {
        const screen = makeView()
        const message = "Tolvan can't save its history: the disk is full. New transcripts are "
                      + "kept in /home/ada/.local/state/tolvan/history-recovery.jsonl until this "
                      + "is fixed."
        screen.notices.historyMessage = message
        part(screen.view, "storageNoticeMessage", false)

        screen.notices.showsHistoryMessageInRecord = true
        compare(part(screen.view, "storageNoticeMessage").text, message)
        mouseClick(part(screen.view, "storageNoticeOK"))

        compare(screen.notices.dismissals, 1)
        part(screen.view, "historyNoticeInRecord", false)
    }
}
