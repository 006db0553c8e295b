import QtQuick
import QtTest
import Tolvan.DesignSystem
import Tolvan.Views
import Tolvan.ViewsTest

// The word-list page over the custom vocabulary's real editor and settings in memory: adding from the field, the empty list and the count
// header, and removing one or several chosen rows with the Delete key or the context menu.
TestCase {
    id: testCase

    name: "StringListEditor"
    width: 420
    height: 720
    visible: true
    when: windowShown

    Component {
        id: pageComponent

        Item {
            property alias fixture: fixture
            readonly property StringListEditorState editorState: fixture.state.customVocabulary
            property alias page: page

            anchors.fill: parent

            SettingsFixture {
                id: fixture
            }

            StringListEditor {
                id: page

                anchors.fill: parent
                editorState: fixture.state.customVocabulary
            }
        }
    }

    function makePage(items) {
        const screen = createTemporaryObject(pageComponent, testCase)
        screen.fixture.settings.customVocabulary = items
        waitForRendering(screen.page)
        return screen
    }

    function shown(root, name) {
        const item = findChild(root, name)
        return item !== null && item.visible
    }

    function entry(screen, row) {
        const item = findChild(screen.page, "entry" + row)
        verify(item !== null, "row " + row)
        return item
    }

    function test_emptyAndCounted_data() {
        return [
            { tag: "empty", items: [], empty: true, header: "" },
            { tag: "one", items: ["Um"], empty: false, header: "1 entry" },
            { tag: "three", items: ["a", "b", "c"], empty: false, header: "3 entries" },
        ]
    }

    function test_emptyAndCounted(data) {
        const screen = makePage(data.items)

        compare(shown(screen.page, "emptyText"), data.empty)
        if (data.empty) {
            compare(findChild(screen.page, "emptyText").text, "Nothing added yet.")
        }
        compare(shown(screen.page, "countHeader"), !data.empty)
        compare(findChild(screen.page, "countHeader").title, data.header)
        for (let row = 0; row < data.items.length; ++row) {
            compare(entry(screen, row).Accessible.name, data.items[row])
        }
    }

    function test_returnAndTheButtonAdd() {
        const screen = makePage([])
        const field = findChild(screen.page, "newItemField")
        const add = findChild(screen.page, "addButton")
        compare(field.placeholderText, "Add a name or term")
        verify(!add.enabled)

        mouseClick(field)
        keyClick(Qt.Key_Space)
        compare(screen.editorState.newItem, " ")
        verify(!add.enabled)
        keyClick(Qt.Key_Q)
        keyClick(Qt.Key_T)
        verify(add.enabled)
        compare(add.tint, Brand.blush)
        keyClick(Qt.Key_Return)
        compare(field.text, "")
        // The next entry is typed straight away.
        verify(field.activeFocus)

        keyClick(Qt.Key_X)
        mouseClick(add)

        // Trimmed, in the settings.
        compare(screen.fixture.settings.customVocabulary, ["qt", "x"])
        compare(field.text, "")
        compare(add.tint, Brand.inkTertiary)
    }

    function test_deleteKeyRemovesTheChosenRows_data() {
        return [
            { tag: "one row", clicks: [[1, Qt.NoModifier]], key: Qt.Key_Delete,
              left: ["a", "c", "d"] },
            { tag: "ctrl-click adds rows", clicks: [[0, Qt.NoModifier], [2, Qt.ControlModifier]],
              key: Qt.Key_Delete, left: ["b", "d"] },
            { tag: "shift-click takes a run", clicks: [[1, Qt.NoModifier], [3, Qt.ShiftModifier]],
              key: Qt.Key_Backspace, left: ["a"] },
            { tag: "ctrl-click again leaves a row out",
              clicks: [[0, Qt.NoModifier], [1, Qt.ControlModifier], [0, Qt.ControlModifier]],
              key: Qt.Key_Delete, left: ["a", "c", "d"] },
        ]
    }

    function test_deleteKeyRemovesTheChosenRows(data) {
        const screen = makePage(["a", "b", "c", "d"])

        for (const [row, modifiers] of data.clicks) {
            mouseClick(entry(screen, row), 10, 10, Qt.LeftButton, modifiers)
        }
        keyClick(data.key)

        compare(screen.fixture.settings.customVocabulary, data.left)
        // Nothing stays chosen: a second Delete removes nothing.
        keyClick(Qt.Key_Delete)
        compare(screen.fixture.settings.customVocabulary, data.left)
    }

    function test_theContextMenuRemovesTheChosenRowsOrTheOneUnderIt() {
        const screen = makePage(["a", "b", "c", "d"])
        const menu = findChild(screen.page, "rowMenu")

        // Over a chosen row it takes all chosen rows.
        mouseClick(entry(screen, 0))
        mouseClick(entry(screen, 3), 10, 10, Qt.LeftButton, Qt.ControlModifier)
        mouseClick(entry(screen, 3), 10, 10, Qt.RightButton)
        tryCompare(menu, "opened", true)
        mouseClick(findChild(menu.contentItem, "deleteItem") || menu.itemAt(0))
        compare(screen.fixture.settings.customVocabulary, ["b", "c"])
        tryCompare(menu, "visible", false)

        // Over another row, only that one.
        mouseClick(entry(screen, 0))
        mouseClick(entry(screen, 1), 10, 10, Qt.RightButton)
        tryCompare(menu, "opened", true)
        mouseClick(menu.itemAt(0))
        compare(screen.fixture.settings.customVocabulary, ["b"])
    }
}
