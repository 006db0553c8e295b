#pragma once

#include "DesignSystem/RecordPhase.h"

#include <QString>

#include <optional>

namespace tolvan {

// Everything the Record screen's controls show depends on, from its own take and from the hot-key
// take it mirrors.
struct RecordDisplayInputs {
    // The hot-key take; all false or empty when there is no controller.
    bool hotKeyDictating = false;
    bool hotKeyFinalizing = false;
    float hotKeyLevel = 0.0f;
    QString hotKeyLiveTranscript;
    QString shortcutLabel;

    // The screen's own take.
    bool isProcessing = false;
    bool isRecording = false;
    float level = 0.0f;
    bool pressStarted = false;
    QString liveTranscript;
    std::optional<QString> transientStatus;
};

struct RecordDisplay {
    RecordPhase phase = RecordPhase::Idle;
    float displayLevel = 0.0f;
    QString statusText;
    // The live card's text: the hot-key take's while that take runs.
    QString liveText;
    bool showsLiveCard = false;
};

// A hot-key take, while it runs, takes precedence over the screen's own.
RecordDisplay recordDisplay(const RecordDisplayInputs& inputs);

} // namespace tolvan
