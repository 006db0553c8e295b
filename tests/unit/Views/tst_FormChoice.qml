import QtQuick
import QtTest
import Tolvan.Views

// The form's drop-down row: as wide as its longest choice while the row has room, its label
// wrapping before its value is cut, its list showing every choice in full; opened, moved in and
// closed with the keyboard.
TestCase {
    id: testCase

    name: "FormChoice"
    width: 420
    height: 400
    visible: true
    when: windowShown

    Component {
        id: choiceComponent

        FormChoice {
            text: "Shortcut action"
            model: ["Press to start, press again to stop", "Hold while speaking"]
        }
    }

    SignalSpy {
        id: activations

        signalName: "activated"
    }

    function makeChoice() {
        const choice = createTemporaryObject(choiceComponent, testCase)
        verify(choice !== null)
        choice.width = choice.implicitWidth
        activations.clear()
        activations.target = choice
        return choice
    }

    function textOf(choice, index) {
        const list = choice.popup.contentItem
        return findChild(list.itemAtIndex(index), "choiceText")
    }

    // Widths as the row's own measures give them, so the cases hold in any font; the first choice
    // is the longer one.
    function test_theValueIsCutOnlyWhenTheLabelCanWrapNoFurther_data() {
        const tooNarrow = c => c.leftPadding + c.longestLabelWord + c.contentItem.spacing
                               + c.fullValueWidth - 20 + c.rightPadding
        return [
            { tag: "room to spare", width: c => c.implicitWidth, chosen: 0, labelLines: 1,
              cut: false },
            { tag: "the label wraps for the longer choice", width: c => c.implicitWidth - 20,
              chosen: 0, labelLines: 2, cut: false },
            { tag: "the label keeps its line for the shorter choice",
              width: c => c.implicitWidth - 20, chosen: 1, labelLines: 1, cut: false },
            { tag: "too narrow for both", width: tooNarrow, chosen: 0, labelLines: 2, cut: true },
        ]
    }

    function test_theValueIsCutOnlyWhenTheLabelCanWrapNoFurther(data) {
        const choice = makeChoice()
        choice.currentIndex = data.chosen
        choice.width = data.width(choice)
        waitForItemPolished(choice.contentItem)

        compare(findChild(choice, "label").lineCount, data.labelLines)
        const value = findChild(choice, "value")
        compare(value.text, choice.textAt(data.chosen))
        compare(value.truncated, data.cut)

        choice.popup.open()
        tryCompare(choice.popup, "opened", true)
        for (let i = 0; i < choice.count; ++i) {
            const text = textOf(choice, i)
            compare(text.text, choice.textAt(i))
            compare(text.truncated, false)
            compare(text.lineCount, 1)
        }
    }

    // Keys from a closed list, with the first choice taken: whether the list is open after them
    // and which choice is taken.
    function test_theKeyboardOpensMovesAndCloses_data() {
        return [
            { tag: "Space opens, Down moves, Enter takes",
              keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Return], open: false, chosen: 1 },
            { tag: "Enter opens, Space takes",
              keys: [Qt.Key_Return, Qt.Key_Down, Qt.Key_Space], open: false, chosen: 1 },
            { tag: "an arrow opens without choosing", keys: [Qt.Key_Down], open: true, chosen: 0 },
            { tag: "Esc closes without choosing",
              keys: [Qt.Key_Return, Qt.Key_Down, Qt.Key_Escape], open: false, chosen: 0 },
        ]
    }

    function test_theKeyboardOpensMovesAndCloses(data) {
        const choice = makeChoice()
        choice.forceActiveFocus(Qt.TabFocusReason)
        verify(choice.visualFocus)

        for (const key of data.keys) {
            keyClick(key)
        }

        tryCompare(choice.popup, "visible", data.open)
        compare(choice.currentIndex, data.chosen)
        compare(activations.count, data.chosen === 0 ? 0 : 1)
    }
}
