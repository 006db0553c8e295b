/*
 * Works out what the record controls show as a pure function of the inputs, keeping no state
 * between calls. The phase is settled first, because the status text and the live card both depend
 * on it. With no take running it stays at its default, Idle.
 */
#include "Views/RecordDisplay.h"

#include <QCoreApplication>

namespace tolvan {

namespace {

std::optional<RecordPhase> hotKeyPhase(const RecordDisplayInputs& inputs) {
    if (inputs.hotKeyDictating) {
        return RecordPhase::Recording;
    }
    if (inputs.hotKeyFinalizing) {
        return RecordPhase::Processing;
    }
    return std::nullopt;
}

// A transient status wins over everything, even a running take; finalizing has no text of its own
// and falls to the Processing one.
QString statusText(const RecordDisplayInputs& inputs, RecordPhase phase) {
    if (inputs.transientStatus) {
        return *inputs.transientStatus;
    }
    if (inputs.hotKeyDictating) {
        return QCoreApplication::translate("RecordDisplay",
                                           "Dictating with %1 — press again to finish")
            .arg(inputs.shortcutLabel);
    }
    switch (phase) {
    case RecordPhase::Idle:
        return QCoreApplication::translate("RecordDisplay", "Hold or tap to record");
    case RecordPhase::Processing:
        return QCoreApplication::translate("RecordDisplay", "Transcribing on device…");
    case RecordPhase::Recording:
        return inputs.pressStarted
                   ? QCoreApplication::translate("RecordDisplay", "Release to finish")
                   : QCoreApplication::translate("RecordDisplay", "Tap to finish");
    }
    return QString();
}

} // namespace

RecordDisplay recordDisplay(const RecordDisplayInputs& inputs) {
    const std::optional<RecordPhase> hotKey = hotKeyPhase(inputs);
    RecordDisplay display;
    if (hotKey) {
        display.phase = *hotKey;
    } else if (inputs.isProcessing) {
        display.phase = RecordPhase::Processing;
    } else if (inputs.isRecording) {
        display.phase = RecordPhase::Recording;
    }
    // The level follows the hot-key take only while it dictates, whereas the live text below stays
    // with it through finalizing too.
    display.displayLevel = inputs.hotKeyDictating ? inputs.hotKeyLevel : inputs.level;
    display.statusText = statusText(inputs, display.phase);
    display.liveText = hotKey ? inputs.hotKeyLiveTranscript : inputs.liveTranscript;
    // Text left over in the idle phase does not bring up the card.
    display.showsLiveCard = !display.liveText.isEmpty() && display.phase != RecordPhase::Idle;
    return display;
}

} // namespace tolvan
