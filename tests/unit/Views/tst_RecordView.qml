import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views
import Tolvan.ViewsTest

// The Record screen as a person and an assistive technology use it, over its real state on a
// desktop of fakes and a scripted speech engine.
TestCase {
    id: testCase

    name: "RecordView"
    width: 420
    height: 720
    visible: true
    when: windowShown

    // Longer than a slip of the finger: a take held this long is speech, and a press held this
    // long ends the take on release.
    readonly property int spokenMs: 400
    property var screen: null

    Component {
        id: screenComponent

        Item {
            id: screenItem

            property bool primerSeen: true
            property StorageNotices notices: null
            property alias fixture: fixture
            property alias view: view
            readonly property RecordViewState recordState: fixture.state

            anchors.fill: parent

            RecordView {
                id: view

                anchors.fill: parent
                recordState: fixture.state
                notices: screenItem.notices
            }

            // Made after the screen, so that it goes after it.
            RecordFixture {
                id: fixture

                primerSeen: screenItem.primerSeen
            }
        }
    }

    Component {
        id: noticesComponent

        NoticesFixture {}
    }

    // A screen on a fresh state; `properties` are the screen's, such as `primerSeen`.
    function makeView(properties) {
        screen = createTemporaryObject(screenComponent, testCase, properties || {})
        return screen
    }

    // No take outlives its test: the fixture's services go with the screen.
    function cleanup() {
        if (!screen) {
            return
        }
        const fixture = screen.fixture
        fixture.releaseFeeds()
        fixture.failRecognition("")
        fixture.allowMicrophone()
        if (fixture.isShortcutTakeRunning()) {
            fixture.toggleShortcutTake()
            tryVerify(() => !fixture.isShortcutTakeRunning(), 10000, "the shortcut's take ended")
        }
        if (screen.recordState.phase === RecordPhase.Recording) {
            screen.recordState.toggleRecording()
        }
        tryCompare(screen.recordState, "phase", RecordPhase.Idle, 10000)
        screen = null
    }

    // Waits until something with that name is on screen (or gone, with `shown` false).
    function part(view, name, shown = true) {
        tryVerify(() => {
            const item = findChild(view, name)
            return shown ? item !== null && item.visible : item === null || !item.visible
        }, 3000, name + (shown ? " is shown" : " is gone"))
        return findChild(view, name)
    }

    function startTake() {
        screen.recordState.toggleRecording()
        tryCompare(screen.recordState, "phase", RecordPhase.Recording, 5000)
    }

    // A spoken take, started and ended with the button's assistive press; it is left to end.
    function speakTake() {
        startTake()
        screen.fixture.speak(4)
        wait(spokenMs)
        screen.recordState.toggleRecording()
    }

    // A take transcribed to that text, shown as the latest transcript.
    function finishTake(text) {
        screen.fixture.setFinalText(text)
        speakTake()
        tryVerify(() => screen.recordState.hasLastTranscript
                        && screen.recordState.phase === RecordPhase.Idle, 10000,
                  "the take was transcribed")
        wait(ScreenMotion.transcriptSpringDuration + 100)
    }

    // A take whose recognition fails with that reason, kept for a retry.
    function failTake(reason) {
        screen.fixture.failRecognition(reason)
        speakTake()
        tryVerify(() => screen.recordState.canRetry
                        && screen.recordState.phase === RecordPhase.Idle, 10000,
                  "the take failed")
        screen.fixture.failRecognition("")
        wait(ScreenMotion.transcriptSpringDuration + 100)
    }

    // A start the microphone refuses.
    function refusedStart() {
        screen.fixture.refuseMicrophone()
        screen.recordState.toggleRecording()
        tryVerify(() => screen.recordState.hasErrorMessage, 5000, "the start was refused")
        wait(ScreenMotion.transcriptSpringDuration + 100)
    }

    function test_appearsOnceShown() {
        makeView({ primerSeen: false })
        tryCompare(screen.recordState, "showPermissionPrimer", true, 5000)
    }

    function test_pressAndReleaseReachTheScreenAsTheyHappen() {
        makeView()
        const area = part(screen.view, "pressArea")

        mousePress(area, area.width / 2, area.height / 2)
        tryCompare(screen.recordState, "phase", RecordPhase.Recording, 5000)
        compare(screen.recordState.statusText, "Release to finish")
        // A move while held is the same press.
        mouseMove(area, area.width / 2 + 5, area.height / 2)
        wait(spokenMs)
        compare(screen.recordState.phase, RecordPhase.Recording)
        mouseRelease(area, area.width / 2 + 5, area.height / 2)

        tryVerify(() => screen.recordState.phase !== RecordPhase.Recording, 5000,
                  "the release ended the take")
    }

    function test_aPressOnTheCornerOfTheButtonsSquareIsNotAPress() {
        makeView()
        const area = part(screen.view, "pressArea")
        const asked = screen.fixture.log().length

        mouseClick(area, 4, 4)

        compare(screen.fixture.log().length, asked)
        compare(screen.recordState.phase, RecordPhase.Idle)
        compare(screen.recordState.statusText, "Hold or tap to record")
    }

    function test_spaceIsAPressOfTheButton() {
        makeView()
        const control = part(screen.view, "recordControl")
        control.forceActiveFocus()

        keyPress(Qt.Key_Space)
        tryCompare(screen.recordState, "phase", RecordPhase.Recording, 5000)
        wait(spokenMs)
        keyRelease(Qt.Key_Space)

        tryVerify(() => screen.recordState.phase !== RecordPhase.Recording, 5000,
                  "the release ended the take")
    }

    function test_assistiveTechnologySeesOneButtonThatSaysItsPhase_data() {
        return [
            { tag: "idle", phase: RecordPhase.Idle, value: "Ready" },
            { tag: "recording", phase: RecordPhase.Recording, value: "Recording" },
            { tag: "processing", phase: RecordPhase.Processing, value: "Transcribing" },
        ]
    }

    function test_assistiveTechnologySeesOneButtonThatSaysItsPhase(data) {
        makeView()
        if (data.phase !== RecordPhase.Idle) {
            startTake()
        }
        if (data.phase === RecordPhase.Processing) {
            // Recognition waits for every block, so the ended take stays in Processing.
            screen.fixture.holdFeeds()
            screen.fixture.speak(4)
            wait(spokenMs)
            screen.recordState.toggleRecording()
        }
        tryCompare(screen.recordState, "phase", data.phase, 5000)
        const control = part(screen.view, "recordControl")

        compare(control.label, "Record")
        compare(control.value, data.value)
        compare(control.hint, "Double-tap to start, double-tap again to finish")
    }

    function test_theAssistivePressTogglesTheTake() {
        makeView()
        const control = part(screen.view, "recordControl")

        control.pressAction()
        tryCompare(screen.recordState, "phase", RecordPhase.Recording, 5000)
        control.pressAction()

        tryVerify(() => screen.recordState.phase !== RecordPhase.Recording, 5000,
                  "the second press ended the take")
    }

    function test_theStatusLineShowsTheScreensStatus() {
        makeView()
        const status = part(screen.view, "statusText")
        compare(status.text, "Hold or tap to record")

        startTake()

        tryCompare(status, "text", "Tap to finish")
    }

    function test_cardsAndBanner_data() {
        return [
            { tag: "nothing", live: false, latest: false, error: false },
            { tag: "live text", live: true, latest: false, error: false },
            { tag: "live text over the latest", live: true, latest: true, error: false },
            { tag: "latest", live: false, latest: true, error: false },
            { tag: "error", live: false, latest: false, error: true },
            { tag: "latest and error", live: false, latest: true, error: true },
        ]
    }

    function test_cardsAndBanner(data) {
        makeView()
        if (data.latest) {
            finishTake(" Hello world.")
        }
        if (data.error) {
            failTake("The decoder broke.")
        }
        if (data.live) {
            screen.fixture.setLiveText("so the plan")
            startTake()
            screen.fixture.speak(2)
            tryCompare(screen.recordState, "showsLiveCard", true, 5000)
        }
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
        makeView()
        part(screen.view, "liveCard", false)

        screen.fixture.setLiveText("so the plan")
        screen.fixture.setFinalText(" So the plan is set.")
        startTake()
        screen.fixture.speak(4)
        const live = part(screen.view, "liveCard")
        tryVerify(() => live.Accessible.name === "Live transcript. so the plan", 5000,
                  live.Accessible.name)

        wait(spokenMs)
        screen.recordState.toggleRecording()
        tryVerify(() => screen.recordState.hasLastTranscript, 10000, "the take was transcribed")
        part(screen.view, "liveCard", false)
        const editor = part(screen.view, "transcriptEditor")
        compare(editor.text, screen.recordState.lastTranscript)
        verify(editor.text.indexOf("So the plan is set.") >= 0, editor.text)
        compare(editor.Accessible.name, "Latest transcript, editable. " + editor.text)
    }

    function test_editingTheLatestTranscript() {
        makeView()
        finishTake(" Hello")
        const editor = part(screen.view, "transcriptEditor")
        const before = screen.recordState.lastTranscript
        part(screen.view, "doneButton", false)

        mouseClick(editor)
        verify(screen.recordState.editorFocused)
        // The controls make way for the editor.
        part(screen.view, "recordControl", false)
        editor.cursorPosition = editor.length
        keyClick(Qt.Key_Exclam, Qt.ShiftModifier)
        compare(screen.recordState.lastTranscript, before + "!")

        mouseClick(part(screen.view, "doneButton"))
        verify(!screen.recordState.editorFocused)
        verify(!editor.activeFocus)
        part(screen.view, "recordControl")
    }

    function test_aTakesStartTakesTheFocusFromTheEditor() {
        makeView()
        finishTake(" Hello")
        const editor = part(screen.view, "transcriptEditor")
        mouseClick(editor)
        verify(editor.activeFocus)

        startTake()

        verify(!screen.recordState.editorFocused)
        verify(!editor.activeFocus)
    }

    // A window take's start drops the kept take, so Retry and a running take of the window never
    // meet; a take of the shortcut leaves the kept take and its Retry in place.
    function test_bannerActions_data() {
        return [
            { tag: "a kept take", canRetry: true, shortcutRuns: false, micDenied: false,
              reason: "The decoder broke.",
              message: "Speech recognition failed: The decoder broke." },
            { tag: "a kept take while the shortcut's take runs", canRetry: true,
              shortcutRuns: true, micDenied: false, reason: "The decoder broke.",
              message: "Speech recognition failed: The decoder broke." },
            { tag: "no microphone", canRetry: false, shortcutRuns: false, micDenied: true,
              message: "No microphone input was found." },
        ]
    }

    function test_bannerActions(data) {
        makeView()
        if (data.canRetry) {
            screen.fixture.setFinalText(" Good morning.")
            failTake(data.reason)
        } else {
            refusedStart()
        }
        if (data.shortcutRuns) {
            screen.fixture.toggleShortcutTake()
            tryVerify(() => screen.fixture.isShortcutTakeRunning(), 5000, "the shortcut records")
        }
        compare(part(screen.view, "errorMessage").text, data.message)
        const retry = part(screen.view, "retryButton", data.canRetry)
        const openSettings = part(screen.view, "openSettingsButton", data.micDenied)

        if (data.canRetry) {
            compare(retry.enabled, screen.recordState.retryEnabled)
        }
        if (data.canRetry && !data.shortcutRuns) {
            verify(retry.enabled)
            mouseClick(retry)
            // The kept take is transcribed again, and the banner goes with its error.
            tryVerify(() => screen.recordState.hasLastTranscript, 10000, "the retry transcribed")
            verify(!screen.recordState.canRetry)
            part(screen.view, "errorBanner", false)
        }
        if (data.micDenied) {
            mouseClick(openSettings)
        }

        compare(screen.fixture.log().indexOf("sound settings") >= 0, data.micDenied)
    }

    function test_layoutFollowsTheWindowsShape_data() {
        return [
            { tag: "upright", width: 420, height: 720, buttonSize: 208 },
            { tag: "wider than tall", width: 720, height: 420, buttonSize: 150 },
        ]
    }

    function test_layoutFollowsTheWindowsShape(data) {
        makeView()
        finishTake(" Hello")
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
        makeView({ primerSeen: false })
        const sheet = findChild(screen.view, "permissionPrimerSheet")
        tryVerify(() => sheet.opened, 5000)

        keyClick(Qt.Key_Escape)
        mouseClick(testCase, 5, 5)
        verify(sheet.visible)
        verify(screen.recordState.showPermissionPrimer)
        verify(!screen.fixture.primerSeen)

        mouseClick(part(sheet.contentItem, "enableMicrophoneButton"))

        tryVerify(() => !sheet.visible)
        verify(screen.fixture.primerSeen)
        // Continuing starts the first take.
        tryCompare(screen.recordState, "phase", RecordPhase.Recording, 5000)
    }

    function test_theHistorysProblemIsToldUntilTheUserHasSeenIt() {
        // Without notices, nothing to tell.
        makeView()
        part(screen.view, "storageNoticeMessage", false)
        cleanup()

        const notices = createTemporaryObject(noticesComponent, testCase).notices
        verify(notices.historyMessage.startsWith("Tolvan can't save its history: "))
        makeView({ notices: notices })
        compare(part(screen.view, "storageNoticeMessage").text, notices.historyMessage)
        mouseClick(part(screen.view, "storageNoticeOK"))

        verify(!notices.showsHistoryMessageInRecord)
        part(screen.view, "historyNoticeInRecord", false)
    }
}
