import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views

// The microphone and keyboard-control primers: their texts by state, and where each button
// leads.
TestCase {
    id: testCase

    name: "PrimerViews"
    width: 420
    height: 720
    visible: true
    when: windowShown

    Component {
        id: primerStateComponent

        // Stands in for an AccessibilityPrimerState.
        QtObject {
            property bool isGranted: false
            property bool didRequest: false
            property string shortcutLabel: "Alt+Space"
            property var steps: ["Pick an X11 session", "Log back in"]
            property string stepsNote: "Until then your words wait on the clipboard."
            property var calls: []

            function showHow() {
                calls.push("showHow")
                didRequest = true
            }
            function relaunch() { calls.push("relaunch") }
            function showInFiles() { calls.push("showInFiles") }
        }
    }

    Component {
        id: accessibilityPrimerComponent

        AccessibilityPrimerView {
            width: 420
            property var dismissals: 0
            onDismiss: dismissals++
        }
    }

    Component {
        id: permissionPrimerComponent

        PermissionPrimerView {
            anchors.fill: parent
            property var continuations: 0
            onContinued: continuations++
        }
    }

    function makeAccessibilityPrimer(stateProperties) {
        const state = createTemporaryObject(primerStateComponent, testCase, stateProperties)
        const view = createTemporaryObject(accessibilityPrimerComponent, testCase, { primerState: state })
        return { state: state, view: view }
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
        const primer = makeAccessibilityPrimer({ isGranted: data.isGranted,
                                                 didRequest: data.didRequest })

        compare(findChild(primer.view, "primerTitle").text, data.title)
        compare(findChild(primer.view, "primaryButton").text, data.primary)
        compare(shown(primer.view, "steps"), data.steps)
        compare(shown(primer.view, "showHowAgainButton"), data.secondary)
        compare(shown(primer.view, "showInFilesButton"), data.secondary)
        verify(shown(primer.view, "notNowButton"))
        compare(findChild(primer.view, "notNowButton").text, "Not now — just use the clipboard")
    }

    function test_theStepsAndTheirNoteAreTheStates() {
        const primer = makeAccessibilityPrimer({ isGranted: false,
                                                 steps: ["Press Alt+Space", "Allow it"],
                                                 stepsNote: "It asks once." })
        const all = texts(findChild(primer.view, "steps"))

        compare(all, ["1", "Press Alt+Space", "2", "Allow it", "It asks once."])
    }

    function test_grantedExplanationNamesTheShortcut() {
        const primer = makeAccessibilityPrimer({ isGranted: true })

        compare(findChild(primer.view, "primerExplanation").text,
                "Tolvan can now paste straight into whatever you're typing in. Press Alt+Space "
                + "anywhere to start a take.")
    }

    function test_aGrantNoticedWhileOpenSwitchesTheView() {
        const primer = makeAccessibilityPrimer({ isGranted: false })
        verify(shown(primer.view, "steps"))

        primer.state.isGranted = true

        compare(findChild(primer.view, "primerTitle").text, "Ready to paste")
        verify(!shown(primer.view, "steps"))
    }

    function test_showHowThenRelaunch() {
        const primer = makeAccessibilityPrimer({ isGranted: false })

        mouseClick(findChild(primer.view, "primaryButton"))
        compare(findChild(primer.view, "primaryButton").text, "Relaunch Tolvan")
        // The buttons that came take their places.
        waitForRendering(primer.view)
        mouseClick(findChild(primer.view, "showHowAgainButton"))
        mouseClick(findChild(primer.view, "showInFilesButton"))
        mouseClick(findChild(primer.view, "primaryButton"))

        compare(primer.state.calls, ["showHow", "showHow", "showInFiles", "relaunch"])
        compare(primer.view.dismissals, 0)
    }

    function test_doneDismisses() {
        const primer = makeAccessibilityPrimer({ isGranted: true })

        mouseClick(findChild(primer.view, "primaryButton"))

        compare(primer.view.dismissals, 1)
        compare(primer.state.calls, [])
    }

    function test_notNowOnlyDismisses_data() {
        return [
            { tag: "granted", isGranted: true, didRequest: false },
            { tag: "not granted", isGranted: false, didRequest: false },
            { tag: "not granted, shown how", isGranted: false, didRequest: true },
        ]
    }

    function test_notNowOnlyDismisses(data) {
        const primer = makeAccessibilityPrimer({ isGranted: data.isGranted,
                                                 didRequest: data.didRequest })

        mouseClick(findChild(primer.view, "notNowButton"))

        compare(primer.view.dismissals, 1)
        compare(primer.state.calls, [])
    }
}
