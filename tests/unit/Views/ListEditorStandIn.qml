import QtQuick

// Stands in for a StringListEditorState: its texts and list, and a log of the operations
// called; removing rows takes them out of the list.
QtObject {
    property string title
    property string prompt
    property string footer
    property var items: []
    readonly property int count: items.length
    readonly property string countHeader: count === 0 ? "" : count + (count === 1 ? " entry"
                                                                                   : " entries")
    property string newItem
    readonly property bool canAdd: newItem.trim() !== ""
    property bool canReset: false
    property var calls: []

    function add() {
        calls.push("add " + newItem)
        newItem = ""
    }
    function remove(rows) {
        calls.push("remove " + rows.slice().sort().join(","))
        items = items.filter((item, row) => !rows.includes(row))
    }
    function reset() { calls.push("reset") }
    function discardNewItem() {
        calls.push("discardNewItem")
        newItem = ""
    }
}
