import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The window's content: the Record, History and Settings tabs, opening on Record.
Item {
    id: root

    property var settings
    property var controller
    readonly property int minimumWidth: 320
    readonly property int minimumHeight: 480

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            Repeater {
                model: ["Record", "History", "Settings"]

                Label {
                    required property string modelData
                    text: modelData
                    font.pixelSize: 28
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        TabBar {
            id: tabs
            Layout.fillWidth: true

            TabButton { text: "Record" }
            TabButton { text: "History" }
            TabButton { text: "Settings" }
        }
    }
}
