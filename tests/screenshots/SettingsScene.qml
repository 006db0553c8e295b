import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views

// The Settings tab at the top, at its Output section, at its pasting rows or at the bottom of its
// form, or as the user left it after a click: on the shortcut's key cap, on the shortcut action's
// choice, on the custom vocabulary, on the terminal windows, or on "Set up pasting…" and then on
// the primer's "Show How".
Item {
    id: scene

    // "top", "output", "bottom", "paste", "recording", "choosing", "vocabulary", "terminals",
    // "primer" or "relaunch".
    required property string moment
    required property bool dark
    required property var settingsState

    // The first visible item of that name under `item`.
    function find(item, name) {
        if (item.objectName === name && item.visible) {
            return item
        }
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found !== null) {
                return found
            }
        }
        return null
    }

    // Brings the row named `name` to the top of the form.
    function scrollTo(name) {
        const form = find(view, "settingsForm")
        const row = find(view, name)
        form.contentY = Math.min(row.mapToItem(form.contentItem, 0, 0).y - 16,
                                 form.contentHeight - form.height)
    }

    function scrollToBottom() {
        const form = find(view, "settingsForm")
        form.contentY = form.contentHeight - form.height
    }

    width: 420
    height: 720
    Component.onCompleted: Appearance.dark = dark

    SettingsView {
        id: view

        anchors.fill: parent
        settingsState: scene.settingsState
    }

    // The click, once the window is up: a sheet opens only in a window, and the form has its
    // height by then.
    Timer {
        running: true
        interval: 300
        onTriggered: {
            switch (scene.moment) {
            case "output":
                scene.scrollTo("output")
                break
            case "bottom":
                scene.scrollToBottom()
                break
            case "paste":
                scene.scrollTo("pasteStatusRow")
                break
            case "recording":
                scene.settingsState.shortcutRecorder.toggleRecording()
                break
            case "choosing":
                scene.find(view, "shortcutActionChoice").popup.open()
                break
            case "vocabulary":
                view.openEditor(scene.settingsState.customVocabulary)
                break
            case "terminals":
                view.openEditor(scene.settingsState.terminalWindows)
                break
            case "primer":
                scene.settingsState.openAccessibilityPrimer()
                break
            case "relaunch":
                scene.settingsState.openAccessibilityPrimer()
                scene.settingsState.accessibilityPrimer.showHow()
                break
            }
        }
    }
}
