pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// Says why Tolvan wants to send keystrokes, shows how this desktop lets it, notices by itself
// when it may, and offers a relaunch. Closed only through `dismiss`.
Rectangle {
    id: primer

    // While the sheet closes it may already be gone.
    required property AccessibilityPrimerState primerState
    readonly property bool granted: primerState ? primerState.isGranted : false
    readonly property bool requested: primerState ? primerState.didRequest : false
    readonly property string shortcutLabel: primerState ? primerState.shortcutLabel : ""
    readonly property real footnotePoints: BrandFonts.brandBody.pointSize - 1
    readonly property real captionPoints: BrandFonts.brandCaption.pointSize

    signal dismiss()

    // The steps are the way to the grant here, so showing how draws the eye to them.
    function showHow() {
        primerState.showHow()
        stepsHighlight.restart()
    }

    color: Brand.canvas
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 24

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 96
            implicitHeight: 96
            radius: 48
            color: primer.granted ? Brand.withOpacity(Brand.sage, 0.18) : Brand.blushSoft

            Text {
                anchors.centerIn: parent
                text: primer.granted ? Symbols.checkmark : Symbols.textCursor
                font.family: BrandFonts.symbolFamily
                font.pointSize: BrandFonts.brandDisplay.pointSize * 1.6
                color: primer.granted ? Brand.sage : Brand.blush
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "primerTitle"
                Layout.fillWidth: true
                text: primer.granted ? qsTr("Ready to paste") : qsTr("Let Tolvan paste for you")
                font: BrandFonts.brandTitle
                color: Brand.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "primerExplanation"
                Layout.fillWidth: true
                text: primer.granted
                      ? qsTr("Tolvan can now paste straight into whatever you're typing in. "
                             + "Press %1 anywhere to start a take.").arg(primer.shortcutLabel)
                      // Music is paused over the session bus here, which needs no keystrokes.
                      : qsTr("Tolvan sends Ctrl+V to drop your words into the app you're typing "
                             + "in. Your system counts that as controlling your computer, so it "
                             + "needs keyboard control access. Nothing is read from other apps and "
                             + "nothing leaves your computer.")
                font: BrandFonts.brandBody
                color: Brand.inkSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            id: stepsBox

            objectName: "steps"
            Layout.fillWidth: true
            visible: !primer.granted
            implicitHeight: steps.implicitHeight + 32
            radius: 12
            color: Brand.surfaceMuted
            border.width: 2
            border.color: Brand.withOpacity(Brand.blush, 0)

            SequentialAnimation {
                id: stepsHighlight

                ColorAnimation {
                    target: stepsBox
                    property: "border.color"
                    to: Brand.blush
                    duration: 200
                }
                PauseAnimation { duration: 600 }
                ColorAnimation {
                    target: stepsBox
                    property: "border.color"
                    to: Brand.withOpacity(Brand.blush, 0)
                    duration: 400
                }
            }

            ColumnLayout {
                id: steps

                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                Repeater {
                    model: primer.primerState ? primer.primerState.steps : []

                    RowLayout {
                        id: step

                        required property int index
                        required property string modelData

                        Layout.fillWidth: true
                        spacing: 0

                        Text {
                            Layout.preferredWidth: 16
                            Layout.alignment: Qt.AlignTop
                            text: step.index + 1
                            font.family: BrandFonts.brandBody.family
                            font.pointSize: primer.captionPoints
                            font.weight: Font.DemiBold
                            color: Brand.blush
                            Accessible.ignored: true
                        }

                        Text {
                            Layout.fillWidth: true
                            text: step.modelData
                            font.family: BrandFonts.brandBody.family
                            font.pointSize: primer.footnotePoints
                            color: Brand.inkSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Text {
                    objectName: "stepsNote"
                    Layout.fillWidth: true
                    text: primer.primerState ? primer.primerState.stepsNote : ""
                    font.family: BrandFonts.brandBody.family
                    font.pointSize: primer.captionPoints
                    color: Brand.inkTertiary
                    wrapMode: Text.Wrap
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            PrimerButton {
                objectName: "primaryButton"
                Layout.fillWidth: true
                text: primer.granted ? qsTr("Done")
                                     : primer.requested ? qsTr("Relaunch Tolvan") : qsTr("Show How")
                onClicked: {
                    if (primer.granted) {
                        primer.dismiss()
                    } else if (primer.requested) {
                        primer.primerState.relaunch()
                    } else {
                        primer.showHow()
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                visible: !primer.granted && primer.requested
                spacing: 12

                LabelButton {
                    objectName: "showHowAgainButton"
                    text: qsTr("Show How Again")
                    onClicked: primer.showHow()
                }

                LabelButton {
                    objectName: "showInFilesButton"
                    text: qsTr("Show Tolvan in Files")
                    onClicked: primer.primerState.showInFiles()
                }
            }

            LabelButton {
                objectName: "notNowButton"
                Layout.alignment: Qt.AlignHCenter
                plain: true
                tint: Brand.inkSecondary
                text: qsTr("Not now — just use the clipboard")
                onClicked: primer.dismiss()
            }
        }
    }
}
