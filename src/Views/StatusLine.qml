import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views

// A line of status that cross-fades from one text to the next.
Item {
    id: line

    property string text
    property string outgoingText
    property string incomingText
    property real mix: 1

    implicitWidth: Math.max(incoming.implicitWidth, outgoing.implicitWidth)
    implicitHeight: incoming.implicitHeight
    Component.onCompleted: incomingText = text
    onTextChanged: {
        outgoingText = incomingText
        incomingText = text
        fade.restart()
    }

    NumberAnimation {
        id: fade

        target: line
        property: "mix"
        from: 0
        to: 1
        duration: ScreenMotion.easeInOutDuration
        easing: ScreenMotion.easeInOut
    }

    Text {
        id: outgoing

        width: line.width
        text: line.outgoingText
        font: BrandFonts.brandBody
        color: Brand.inkSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        opacity: 1 - line.mix
        Accessible.ignored: true
    }

    Text {
        id: incoming

        objectName: "statusText"
        width: line.width
        text: line.incomingText
        font: BrandFonts.brandBody
        color: Brand.inkSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        opacity: line.mix
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
