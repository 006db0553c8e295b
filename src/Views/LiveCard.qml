import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tolvan.DesignSystem

// The words of the running take as they come.
SoftCard {
    id: card

    required property string text

    objectName: "liveCard"
    padding: 16
    radius: 18
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Live transcript. %1").arg(card.text)

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            spacing: 6

            SectionHeader {
                title: qsTr("Live")
                Accessible.ignored: true
            }

            Text {
                text: Symbols.waveform
                font.family: BrandFonts.symbolFamily
                font.pixelSize: 18
                color: Brand.rose
                Accessible.ignored: true

                SequentialAnimation on opacity {
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.35; duration: 600; easing.type: Easing.InOutSine }
                    NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutSine }
                }
            }
        }

        ScrollView {
            id: scroll

            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(words.implicitHeight, 160)
            contentWidth: availableWidth

            Text {
                id: words

                width: scroll.availableWidth
                text: card.text
                font: BrandFonts.brandBody
                color: Brand.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Accessible.ignored: true
                // The newest words stay in view.
                onImplicitHeightChanged: Qt.callLater(() => { // qmllint disable
                    const flickable = scroll.contentItem
                    flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height)
                })
            }
        }
    }
}
