import QtQuick
import QtQuick.Controls
import Tolvan.DesignSystem

// A sheet over the whole window that only its content closes: no key, click or swipe outside it
// dismisses it. `fillsWindow` makes it as large as the window; otherwise it is at most
// `preferredWidth` wide, centred, and scrolls when the window is shorter than its content.
Popup {
    id: sheet

    property bool fillsWindow: false
    property real preferredWidth: 420
    default property alias content: scroll.contentData

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: parent ? (fillsWindow ? parent.width : Math.min(preferredWidth, parent.width)) : 0
    height: parent ? (fillsWindow ? parent.height
                                  : Math.min(scroll.contentHeight, parent.height)) : 0

    background: Rectangle {
        color: Brand.canvas
        radius: sheet.fillsWindow ? 0 : 16
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }

    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
    }

    contentItem: ScrollView { // qmllint disable deferred-property-id
        id: scroll

        contentWidth: availableWidth
        contentHeight: sheet.fillsWindow ? availableHeight : contentChildren.length > 0
                                                              ? contentChildren[0].implicitHeight
                                                              : 0
    }
}
