import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views
import Tolvan.ViewsTest

// The microphone and keyboard-control primers: their texts by state, and where each button
// leads. The keyboard-control primer shows its real state, opened from the Settings screen's over
// a desktop of fakes.
TestCase {
    id: testCase

    name: "PrimerViews"
    width: 420
    height: 720
    visible: true
    when: windowShown

    Component {
        id: fixtureComponent

        SettingsFixture {}
    }

    Component {
        id: accessibilityPrimerComponent

        AccessibilityPrimerView {
            width: 420
            property int dismissals: 0
            onDismiss: dismissals++
        }
    }

    Component {
        id: permissionPrimerComponent

        PermissionPrimerView {
            anchors.fill: parent
            property int continuations: 0
            onContinued: continuations++
        }
    }

    // The primer as it opens in a session that lets the app send keystrokes or not; shown how
    // to get there already when `didRequest`. It waits for the grant for `grantWaitMs`.
    function makeAccessibilityPrimer(isGranted, didRequest = false, grantWaitMs = 0) {
        const fixture = createTemporaryObject(fixtureComponent, testCase,
                                              { keystrokesAllowed: isGranted,
                                                grantWaitMs: grantWaitMs })
        fixture.state.openAccessibilityPrimer()
        const state = fixture.state.accessibilityPrimer
        if (didRequest) {
            state.showHow()
        }
        const view = createTemporaryObject(accessibilityPrimerComponent, testCase,
                                           { primerState: state })
        return { fixture: fixture, state: state, view: view }
    }

    // What the primer asked of the desktop beyond whether it may send keystrokes.
    function asked(primer) {
        return primer.fixture.log().filter(entry => entry !== "may send keystrokes")
    }

    function shown(view, name) {
        const item = findChild(view, name)
        return item !== null && item.visible
    }

    function texts(item) {
        let all = []
        if (item.text !== undefined && item.visible) {
            all.push(String(item.text))
        }
        for (let i = 0; i < item.children.length; ++i) {
            all = all.concat(texts(item.children[i]))
        }
        return all
    }

    function test_microphonePrimerTextsAndItsOneButton() {
        const view = createTemporaryObject(permissionPrimerComponent, testCase)
        const all = texts(view).join("\n")

        verify(all.includes("Your voice, your device"))
        verify(all.includes("Tolvan turns your speech into text using the microphone and an "
                            + "on-device speech model. Recording and transcription happen "
                            + "entirely on this computer — audio never leaves your device."))
        verify(all.includes("Next, your system will ask for microphone access."))

        mouseClick(findChild(view, "enableMicrophoneButton"))

        compare(view.continuations, 1)
    }

    function test_keyboardControlPrimerByState_data() {
        return [
            { tag: "granted", isGranted: true, didRequest: false, title: "Ready to paste",
              primary: "Done", steps: false, secondary: false },
            { tag: "not granted", isGranted: false, didRequest: false,
              title: "Let Tolvan paste for you", primary: "Show How", steps: true,
              secondary: false },
            { tag: "not granted, shown how", isGranted: false, didRequest: true,
              title: "Let Tolvan paste for you", primary: "Relaunch Tolvan", steps: true,
              secondary: true },
        ]
    }

    function test_keyboardControlPrimerByState(data) {
        const primer = makeAccessibilityPrimer(data.isGranted, data.didRequest)

        compare(findChild(primer.view, "primerTitle").text, data.title)
        compare(findChild(primer.view, "primaryButton").text, data.primary)
        compare(shown(primer.view, "steps"), data.steps)
        compare(shown(primer.view, "showHowAgainButton"), data.secondary)
        compare(shown(primer.view, "showInFilesButton"), data.secondary)
        verify(shown(primer.view, "notNowButton"))
        compare(findChild(primer.view, "notNowButton").text, "Not now — just use the clipboard")
    }

    function test_theStepsAndTheirNoteAreTheStates() {
        const primer = makeAccessibilityPrimer(false)
        const all = texts(findChild(primer.view, "steps"))

        let expected = []
        primer.state.steps.forEach((step, index) => expected.push(String(index + 1), step))
        expected.push(primer.state.stepsNote)
        verify(primer.state.steps.length > 1)
        compare(all, expected)
    }

    function test_grantedExplanationNamesTheShortcut() {
        const primer = makeAccessibilityPrimer(true)

        compare(findChild(primer.view, "primerExplanation").text,
                "Tolvan can now paste straight into whatever you're typing in. Press "
                + "Ctrl+Alt+Space anywhere to start a take.")
    }

    function test_aGrantNoticedWhileOpenSwitchesTheView() {
        const primer = makeAccessibilityPrimer(false, false, 120000)
        verify(shown(primer.view, "steps"))

        primer.fixture.keystrokesAllowed = true

        tryCompare(findChild(primer.view, "primerTitle"), "text", "Ready to paste")
        verify(!shown(primer.view, "steps"))
    }

    function test_showHowThenRelaunch() {
        const primer = makeAccessibilityPrimer(false)

        mouseClick(findChild(primer.view, "primaryButton"))
        compare(findChild(primer.view, "primaryButton").text, "Relaunch Tolvan")
        // The buttons that came take their places.
        waitForRendering(primer.view)
        mouseClick(findChild(primer.view, "showHowAgainButton"))
        mouseClick(findChild(primer.view, "showInFilesButton"))
        mouseClick(findChild(primer.view, "primaryButton"))

        verify(primer.state.didRequest)
        compare(asked(primer), ["reveal", "start new instance", "quit"])
        compare(primer.view.dismissals, 0)
    }

    function test_doneDismisses() {
        const primer = makeAccessibilityPrimer(true)

        mouseClick(findChild(primer.view, "primaryButton"))

        compare(primer.view.dismissals, 1)
        compare(asked(primer), [])
    }

    function test_notNowOnlyDismisses_data() {
        return [
            { tag: "granted", isGranted: true, didRequest: false },
            { tag: "not granted", isGranted: false, didRequest: false },
            { tag: "not granted, shown how", isGranted: false, didRequest: true },
        ]
    }

    function test_notNowOnlyDismisses(data) {
        const primer = makeAccessibilityPrimer(data.isGranted, data.didRequest)

        mouseClick(findChild(primer.view, "notNowButton"))

        compare(primer.view.dismissals, 1)
        compare(asked(primer), [])
        compare(primer.state.didRequest, data.didRequest)
    }
}
