// Reveal's loader makes the components passed to it in a context of its own, which a bound
// component forbids (Qt 6.4); they reach this file's ids unbound.
// qmllint disable unqualified
import QtQuick
import QtQuick.Layouts
import Tolvan.Views

// What the screen has to show besides the record controls: the running take's words or the
// latest transcript, and the error banner.
ColumnLayout {
    id: stack

    required property RecordViewState recordState
    // Whether any of it is showing or still leaving.
    readonly property bool hasContent: live.progress > 0 || latest.progress > 0
                                       || banner.progress > 0

    spacing: 16

    Reveal {
        id: live

        shown: stack.recordState.showsLiveCard
        sourceComponent: LiveCard {
            text: stack.recordState.liveText
        }
    }

    Reveal {
        id: latest

        Layout.fillHeight: stack.recordState.editorFocused
        shown: !stack.recordState.showsLiveCard && stack.recordState.hasLastTranscript
        duration: ScreenMotion.transcriptSpringDuration
        easing: ScreenMotion.transcriptSpring
        sourceComponent: LatestCard {
            recordState: stack.recordState
        }
    }

    Reveal {
        id: banner

        shown: stack.recordState.hasErrorMessage
        sourceComponent: ErrorBanner {
            recordState: stack.recordState
        }
    }
}
