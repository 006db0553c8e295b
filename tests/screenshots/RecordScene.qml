import QtQuick
import Tolvan.DesignSystem
import Tolvan.Views
import "../unit/Views"

// The Record screen in one of the moments the documentation shows, or under the microphone
// primer of the first take.
Item {
    id: scene

    // "idle", "recording", "latest" or "primer".
    required property string moment
    required property bool dark

    width: 420
    height: 720
    Component.onCompleted: Appearance.dark = dark

    RecordStateStandIn {
        id: standIn

        phase: scene.moment === "recording" ? RecordPhase.Recording : RecordPhase.Idle
        displayLevel: scene.moment === "recording" ? 0.32 : 0
        // The Record screen's own texts, so that they show in the screenshots' language too.
        statusText: {
            switch (scene.moment) {
            case "recording":
                return qsTranslate("RecordDisplay", "Release to finish")
            case "latest":
                return qsTranslate("tolvan::RecordViewState", "Copied to clipboard")
            default:
                return qsTranslate("RecordDisplay", "Hold or tap to record")
            }
        }
        showsLiveCard: scene.moment === "recording"
        liveText: "So the plan for Thursday is to meet the design team at ten and"
        hasLastTranscript: scene.moment === "latest"
        lastTranscript: "So the plan for Thursday is to meet the design team at ten.\n\n"
                        + "Bring the sketches for the new onboarding flow. "
        showPermissionPrimer: scene.moment === "primer"
    }

    RecordView {
        anchors.fill: parent
        recordState: standIn
    }
}
